// Where a pointer lands on the UI, for the input code. A screen pixel (x right, y down from
// the top left) is turned into world space by each active UI camera whose viewport holds it,
// highest camera depth first, and then into each widget's local space; only objects beneath
// "UI Root" count, as only those are what UI cameras draw.
#pragma once

#include "platform/engine/math.h"

namespace brimwell {

class Engine;
class UiButton;

// The topmost button under the pixel: the one drawn last among the active, enabled buttons
// whose hit box holds the point (panel depth, then widget depth, then the order the render
// system draws equal keys in), under the highest UI camera that has one; nullptr when none.
// Cost: one pass over the live components, then one test per button and UI camera.
UiButton* ui_hit_test(Engine& engine, Vec2 screen_pixel);

// Whether the UI takes a press at the pixel, so that it must not reach the world behind.
// Blocking are the active, enabled buttons under the point (by their hit box) and every
// shown sprite and progress bar under it (by their area) whose colour, faded by its panels,
// is not fully transparent: panel backgrounds, titles, bars. Labels never block, nor does
// anything in a disabled panel. Cost: as ui_hit_test.
bool ui_blocks_pointer(Engine& engine, Vec2 screen_pixel);

}  // namespace brimwell
