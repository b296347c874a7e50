// Pausing and leaving a level: the pause and resume buttons, going home, playing the level
// again and going on to the next one.
#include "level/cup_manager.h"
#include "platform/engine/engine.h"
#include "progress/current_level.h"
#include "progress/play_modes.h"

namespace brimwell {

void cup_manager::pause() {
    if (current_level() == last_level(CurrentLevel::mode_no)) {
        place(replay_btn, {-11.1f, -45, 0});
        place(home_btn, {-109.1f, -45, 0});
        place(resume_btn, {96.7f, -45, 0});
        show_skip(false);
    }
    show(pause_btn, false);
    engine().set_time_scale(0);
    show(pause_panel, true);
    stop_line = false;
}

void cup_manager::resume() {
    engine().set_time_scale(1);
    show(pause_panel, false);
    show(pause_btn, true);
    stop_line = true;
}

void cup_manager::menu() {
    cupCount = 0;
    sugar_count = 0;
    engine().set_time_scale(1);
    engine().load_scene("home");
}

void cup_manager::replay() {
    sugar_count = 0;
    cupCount = 0;
    engine().set_time_scale(1);
    // A level played with no mode chosen (from the free-play map) has no level number to
    // name its scene by; it plays its own scene again.
    const std::string scene = level_scene_name(CurrentLevel::mode_no, current_level());
    engine().load_scene(scene.empty() ? engine().scene_name() : scene);
}

void cup_manager::replay1() {
    sugar_count = 0;
    switch (CurrentLevel::mode_no) {
        case 1:
            engine().load_scene("Lv50");
            break;
        case 2:
            engine().load_scene("Lvw50");
            break;
        case 3:
        case 4:
            engine().load_scene(current_level() >= 60 ? "Lvw50" : "Lv50");
            break;
        default:
            break;
    }
}

void cup_manager::next_level() {
    // Without the next level's scene nothing changes: the level number stays as it is.
    if (!has_level_scene(current_level() + 1, "Next level")) return;
    cupCount = 0;
    sugar_count = 0;
    load_level(current_level() + 1);
}

void cup_manager::load_level(std::int32_t n) {
    a = n;
    engine().set_time_scale(1);
    raise_current_level();
    engine().load_scene(level_scene_name(CurrentLevel::mode_no, a));
}

}  // namespace brimwell
