// A layer the platform itself puts above the game's picture, such as the desktop host's splash
// view and its leaderboards. While it is shown it is drawn over every camera; while it takes
// input it takes every press that begins and the back key, so that the game beneath sees none.
#pragma once

#include "platform/engine/math.h"

namespace brimwell {

class Canvas;

// Overlay units: 480 to the picture's height, origin at its centre, y up (the UI's units).
inline constexpr float kOverlayHeight = 480;

class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    // Whether anything of the overlay is on the screen now.
    virtual bool shown() const = 0;
    // Whether it takes the presses and the back key now; a layer that only shows something
    // (a banner strip) lets them through to the game.
    virtual bool takes_input() const { return shown(); }
    // Draws the overlay in overlay units, after the game's picture of the frame.
    virtual void draw(Canvas& canvas) = 0;
    // A press that began on the overlay came up again at `at` (overlay units).
    virtual void click(Vec2 at) = 0;
    // The back key, while the overlay is shown.
    virtual void back() = 0;
};

}  // namespace brimwell
