// A button: a hit box in virtual units and an on-click binding written in data as
// "TYPE.OPERATION" ("cup_manager.pause"), called through the engine as the registry lists the
// operation; operations that take an object get the button's own object. The button shows
// `normal_sprite` through its object's UiSprite and darkens while held down.
//
// The input code drives it: press() when a press lands on it, release(inside) when the press
// ends; the click happens on a release inside after a press on it. The scenario runner's
// `click PATH` calls click() directly. An inactive or disabled button ignores all three.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/render/drawable.h"

namespace brimwell {

class GameObject;
class Registry;

class UiButton : public Component {
  public:
    // The sprite the button shows; scripts read it as the button's state (a mode button's
    // locked or unlocked look) and set it to change the look.
    std::string normal_sprite;
    // The hit box, centred on the object, in its local (virtual) units; {0, 0}: the area of
    // its object's UiSprite, or without one the normal sprite's own size in the catalogue.
    Vec2 size;
    // "TYPE.OPERATION", or "" for a button that does nothing.
    std::string on_click;

    // The object whose TYPE script the click calls; without one, the first active and
    // enabled script of that type in the scene. A bound target is called whatever its state.
    GameObject* target() const { return target_.get(); }
    void set_target(GameObject* object);

    // Takes a press; false when the button ignores it.
    bool press();
    // Ends a press: clicks when the press began on this button and ends inside it. True when
    // it clicked.
    bool release(bool inside);
    // Calls the binding now. False, with an "Error" log line naming the button, when the
    // binding names no registered operation or no script to call it on; false without a line
    // when the button is inactive or disabled or has no binding. What the operation throws is
    // logged by the engine.
    bool click();
    // Held down: pressed and not yet released.
    bool pressed() const { return pressed_; }
    // Active and enabled: takes presses and clicks.
    bool interactable() const { return is_active_and_enabled(); }

    // The hit box in local units: `size`, else its UiSprite's area, else the normal sprite's
    // catalogue size ({0, 0} without a render system).
    Vec2 hit_size() const;
    // Where it stands in the drawing order: that of its object's UiSprite, or of a widget of
    // depth 0 on its object.
    DrawKey draw_key() const;

    // What is wrong with a binding text for this registry, "" when it names a registered
    // operation ("" too for an empty binding).
    static std::string binding_problem(const Registry& registry, std::string_view on_click);

    // How much of each colour channel a held-down button keeps.
    static constexpr float kPressedShade = 0.8f;

  protected:
    void on_disable() override { pressed_ = false; }

  private:
    Handle<GameObject> target_;
    bool has_target_ = false;  // a target was bound (and may since have been destroyed)
    bool pressed_ = false;
};

void register_ui_button(Registry& registry);

}  // namespace brimwell
