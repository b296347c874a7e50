#include "menu/level_select.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "platform/ui/button.h"
#include "progress/array_prefs.h"

namespace brimwell {

std::string level_scene_for(const PlayMode& mode, std::int32_t n) {
    if (n < 1 || n > mode.levels) return "";
    return level_scene_name(mode.mode, n);
}

std::vector<std::int32_t> default_unlock_list(std::int32_t levels) {
    std::vector<std::int32_t> list(static_cast<std::size_t>(std::max(levels, 1)), 0);
    list[0] = 1;
    return list;
}

std::vector<std::int32_t> extend_unlock_list(const std::vector<std::int32_t>& stored,
                                             const std::vector<std::int32_t>& defaults) {
    if (stored.size() >= defaults.size()) return stored;
    std::vector<std::int32_t> out = defaults;
    std::copy(stored.begin(), stored.end(), out.begin());
    return out;
}

LevelSelectScript::LevelSelectScript(const PlayMode& mode, std::vector<std::int32_t>& list)
    : mode_(mode), list_(&list) {}

bool LevelSelectScript::is_open(std::int32_t n) const {
    return n >= 1 && static_cast<std::size_t>(n) <= list_->size() &&
           (*list_)[static_cast<std::size_t>(n - 1)] == 1;
}

void LevelSelectScript::start() {
    // A list a scene stored at a length its mode does not have cannot stand for the mode.
    if (list_->size() != static_cast<std::size_t>(mode_.levels)) {
        log::write("Unlock list of " + std::string(type_name()) + " in the scene has " +
                   std::to_string(list_->size()) + " entries, not " + std::to_string(mode_.levels) +
                   "; using the mode's default");
        *list_ = default_unlock_list(mode_.levels);
    }
    extend_once();
    load_list();
    show_state();
}

// Lists of modes 1 and 2 stored by earlier versions may be shorter than the mode; the first
// button set up on an install lengthens them once, and the marker says it is done.
void LevelSelectScript::extend_once() {
    if (mode_.marker.empty() || prefs::has_key(mode_.marker)) return;
    prefs::set_int(mode_.marker, 0);
    if (!prefs::has_key(mode_.key)) return;
    const std::vector<std::int32_t> stored = ArrayPrefs::get_int_array(mode_.key);
    // An unreadable list reads empty; it is left for load_list to deal with.
    if (stored.empty() || stored.size() >= list_->size()) return;
    ArrayPrefs::set_int_array(mode_.key, extend_unlock_list(stored, *list_));
}

void LevelSelectScript::load_list() {
    if (!prefs::has_key(mode_.key)) {
        // The first button of the mode creates the list; the others then read it.
        ArrayPrefs::set_int_array(mode_.key, *list_);
        return;
    }
    std::vector<std::int32_t> stored = ArrayPrefs::get_int_array(mode_.key);
    if (stored.empty()) {
        // Nothing in it can be read, so it cannot say what is open; without this every level,
        // the first too, would stay locked for good. The old text goes to the log.
        log::write("Unlock list " + std::string(mode_.key) +
                   " cannot be read; starting it afresh (it held \"" + prefs::get_text(mode_.key) +
                   "\")");
        ArrayPrefs::set_int_array(mode_.key, *list_);
        return;
    }
    *list_ = std::move(stored);
}

void LevelSelectScript::show_state() {
    const std::string name = std::string(mode_.prefix) + std::to_string(level_no);
    GameObject* image = engine().find(name);
    if (image == nullptr) throw MissingObject("no level button \"" + name + "\" is shown");
    level_image = image->handle();
    image->require<UiButton>().normal_sprite =
        is_open(level_no) ? std::to_string(level_no) : "lock";
}

void LevelSelectScript::choose(std::int32_t n) {
    if (!is_open(level_no)) return;  // a locked level gives no feedback
    const std::string scene = level_scene_for(mode_, n);
    if (scene.empty() || !engine().data().has_scene(scene)) {
        log::write("Level " + std::to_string(n) + " of mode " + std::to_string(mode_.mode) +
                   ": the scene \"" + scene + "\" is not in the game; staying on the menu");
        return;
    }
    const std::int32_t before = *mode_.current;
    *mode_.current = n;
    if (!engine().load_scene(scene)) *mode_.current = before;  // the engine logged why
}

level::level() : LevelSelectScript(kMode, arr), arr(default_unlock_list(kMode.levels)) {}
level1::level1() : LevelSelectScript(kMode, arr1), arr1(default_unlock_list(kMode.levels)) {}
level2::level2() : LevelSelectScript(kMode, arr1), arr1(default_unlock_list(kMode.levels)) {}
level3::level3() : LevelSelectScript(kMode, arr1), arr1(default_unlock_list(kMode.levels)) {}

namespace {

template <class C, int... N>
void add_clicks(TypeBuilder<C>& type, std::integer_sequence<int, N...>) {
    (type.op("level_" + std::to_string(N + 1), &C::template level_n<N + 1>), ...);
}

template <class C>
TypeBuilder<C> add_level_script(Registry& registry, std::string name) {
    TypeBuilder<C> type = registry.add<C>(std::move(name));
    type.template field<std::int32_t>("level_no", &C::level_no)
        .template field<Handle<GameObject>>("level_image", &C::level_image);
    add_clicks(type, std::make_integer_sequence<int, C::kMode.levels>());
    return type;
}

}  // namespace

void register_level_select(Registry& registry) {
    add_level_script<level>(registry, "level")
        .template field<std::vector<std::int32_t>>("arr", &level::arr);
    add_level_script<level1>(registry, "level1");
    add_level_script<level2>(registry, "level2");
    add_level_script<level3>(registry, "level3");
}

}  // namespace brimwell
