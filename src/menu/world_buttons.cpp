#include "menu/world_buttons.h"

#include <string>

#include "menu/home.h"
#include "menu/level_select.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/renderers.h"

namespace brimwell {
namespace {

// Loads `scene` at the end of the frame; a scene the game does not have stays a log line.
// A press of a world-space button clicks as the UI's buttons do; the back key does not.
void go_to(Engine& engine, const std::string& scene, bool pressed = true) {
    if (pressed) audio::play(Sound::Click);
    if (!engine.data().has_scene(scene)) {
        log::write("The scene \"" + scene + "\" is not in the game; staying on \"" +
                   engine.scene_name() + "\"");
        return;
    }
    engine.load_scene(scene);
}

}  // namespace

void PlayButton::on_mouse_down() {
    go_to(engine(), "menu");
}

void MenuButton::on_mouse_down() {
    go_to(engine(), "menu");
}

void LevelSelectButton::start() {
    m_text->text = "Lv" + std::to_string(m_level);
}

void LevelSelectButton::on_mouse_down() {
    go_to(engine(), m_text->text);
}

void FreePlayMap::start() {
    home::mode_no = 0;
    for (const PlayMode& m : kPlayModes)
        *m.current = 0;
}

void FreePlayMap::update() {
    Input* input = engine().system<Input>();
    if (input != nullptr && input->back_pressed()) go_to(engine(), "home", false);
}

void HomeButton::on_mouse_down() {
    go_to(engine(), "home");
}

void register_world_buttons(Registry& registry) {
    registry.add<PlayButton>("PlayButton");
    registry.add<MenuButton>("MenuButton");
    registry.add<LevelSelectButton>("LevelSelectButton")
        .field("m_text", &LevelSelectButton::m_text, "TextMesh")
        .field("m_level", &LevelSelectButton::m_level);
    registry.add<FreePlayMap>("FreePlayMap");
    registry.add<HomeButton>("HomeButton");
}

}  // namespace brimwell
