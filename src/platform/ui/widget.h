// What every UI widget shares: its depth among the widgets of its panel, the panel it belongs
// to, the order it draws in and its colour. Widgets live under the object "UI Root" in virtual
// units (480 to the screen's height) and draw through the Canvas in their object's world
// placement, so the root's scale turns virtual units into what the UI camera shows.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/drawable.h"
#include "platform/render/tinted.h"
#include "platform/render/ui_root_name.h"

namespace brimwell {

class Engine;
class GameObject;
class UiPanel;

// Each channel of the colour clamped to 0..1; NaN reads 0.
Color clamp_color(Color c);
// A value clamped to 0..1; NaN reads 0.
float clamp_unit(float v);

// The nearest panel: on the object itself or on its closest ancestor; nullptr when none.
// Cost: one step per ancestor.
UiPanel* ui_panel_of(const GameObject& object);
// False when a disabled UiPanel encloses the object (its widgets are hidden).
bool ui_panels_enabled(const GameObject& object);
// The product of the alphas of every panel enclosing the object.
float ui_panel_alpha(const GameObject& object);
// The drawing order of a widget on `object` with its own `depth`: the layer is the nearest
// panel's depth, the order the widget's depth (z is 0: the UI orders by depth alone).
DrawKey ui_draw_key(const GameObject& object, std::int32_t depth);

// A sprite's own size from the catalogue of the engine's render system, for sizing widgets
// outside drawing (hit tests); {0, 0} when the engine has no render system or the catalogue
// lacks the sprite.
Vec2 ui_catalogue_size(const Engine& engine, std::string_view sprite);

// The size a sprite is drawn at, from a requested width and height (virtual units) and the
// sprite's own size: both above 0, as given; one of them above 0, the other follows the
// sprite's aspect; neither, the sprite's own size. Negative or NaN requests count as 0.
Vec2 fit_size(float width, float height, Vec2 natural);

class UiWidget : public Component, public Drawable, public Tinted {
  public:
    // Order among the widgets of the same panel: higher draws above; equal depths draw in the
    // order of the scene.
    std::int32_t depth = 0;

    DrawKey draw_key() const override { return ui_draw_key(game_object(), depth); }
    Color color() const override { return color_; }
    // Sets the colour, each channel clamped to 0..1.
    void set_color(Color c) override { color_ = clamp_color(c); }

    // Whether the widget draws: active, enabled, and not in a disabled panel.
    bool shown() const;
    // The colour it draws with: its own, with the alpha faded by its panels.
    Color shown_color() const;

  private:
    Color color_;
};

}  // namespace brimwell
