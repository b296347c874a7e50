/*
 * Turns a press and its release into a call of the operation that the binding text names. click()
 * checks the text against the registry, picks the script from the bound target or else from the
 * scene, plays the click sound and hands the call to the engine. The "on_click" accessor runs the
 * same binding_problem() check, so a bad text set through it throws, while one assigned straight
 * to the public field is only logged at the click.
 */
#include "platform/ui/button.h"

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/log/log.h"
#include "platform/ui/sprite.h"
#include "platform/ui/widget.h"

namespace brimwell {

namespace {

// Both parts are views into the text given to split(), so they hold only while that string is
// alive and unchanged.
struct Binding {
    std::string_view type;
    std::string_view op;
};

// "TYPE.OPERATION", split at the last dot.
bool split(std::string_view text, Binding& out) {
    const auto dot = text.rfind('.');
    // "a.b.c" gives type "a.b" and operation "c"; "pause", ".pause" and "pause." are refused, so
    // neither part is ever empty.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) return false;
    out = {text.substr(0, dot), text.substr(dot + 1)};
    return true;
}

}  // namespace

std::string UiButton::binding_problem(const Registry& registry, std::string_view on_click) {
    if (on_click.empty()) return "";
    Binding b;
    if (!split(on_click, b)) return "expected \"TYPE.OPERATION\"";
    const TypeInfo* type = registry.find(b.type);
    if (type == nullptr) return "no component type \"" + std::string(b.type) + "\"";
    if (type->operation(b.op) == nullptr) {
        return std::string(b.type) + " has no operation \"" + std::string(b.op) + "\"";
    }
    return "";
}

void UiButton::set_target(GameObject* object) {
    target_ = handle_of(object);
    has_target_ = object != nullptr;
}

bool UiButton::press() {
    if (!interactable()) return false;
    pressed_ = true;
    return true;
}

bool UiButton::release(bool inside) {
    // The hold ends before the click runs and also on a release outside, so the called operation
    // already sees the button as up.
    const bool was = pressed_;
    pressed_ = false;
    return was && inside && click();
}

bool UiButton::click() {
    if (!interactable() || on_click.empty()) return false;
    const auto fail = [&](const std::string& why) {
        log::write("Error button " + game_object().path() + ": on_click \"" + on_click +
                   "\": " + why);
        return false;
    };
    if (std::string problem = binding_problem(engine().registry(), on_click); !problem.empty()) {
        return fail(problem);
    }
    Binding b;
    // The result needs no test: binding_problem() has just split the same non-empty text.
    split(on_click, b);
    Component* script = nullptr;
    // The flag is tested rather than the handle, so a destroyed target fails here instead of
    // falling through to the scene search and calling another object's script.
    if (has_target_) {
        GameObject* t = target_.get();
        if (t == nullptr) return fail("its target is gone");
        script = t->get_component(b.type);
        if (script == nullptr) return fail(t->path() + " has no " + std::string(b.type));
    } else {
        script = engine().find_component(b.type);
        if (script == nullptr) return fail("no active " + std::string(b.type) + " in the scene");
    }
    audio::play(Sound::Click);
    return engine().call_operation(b.type, b.op, &game_object(), script);
}

Vec2 UiButton::hit_size() const {
    // Both sides must be positive: {40, 0} counts as unset.
    if (size.x > 0 && size.y > 0) return size;
    if (const auto* sprite = game_object().get_component<UiSprite>()) return sprite->area();
    return ui_catalogue_size(engine(), normal_sprite);
}

DrawKey UiButton::draw_key() const {
    if (const auto* sprite = game_object().get_component<UiSprite>()) return sprite->draw_key();
    return ui_draw_key(game_object(), 0);
}

void register_ui_button(Registry& registry) {
    registry.add<UiButton>("UiButton")
        .field("normal_sprite", &UiButton::normal_sprite)
        .field("size", &UiButton::size)
        .accessor<std::string>(
            "on_click", [](const UiButton& b) { return b.on_click; },
            [](UiButton& b, const std::string& text) {
                // Checked before the assignment, so a refused text leaves the old binding in
                // place.
                const std::string problem = UiButton::binding_problem(b.engine().registry(), text);
                if (!problem.empty()) {
                    throw DataError("object \"" + b.game_object().name() +
                                    "\": UiButton.on_click \"" + text + "\": " + problem);
                }
                b.on_click = text;
            })
        .accessor<Handle<GameObject>>(
            "target", [](const UiButton& b) { return handle_of(b.target()); },
            [](UiButton& b, const Handle<GameObject>& h) { b.set_target(h.get()); });
}

}  // namespace brimwell
