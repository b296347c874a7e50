#include "level/cup_manager.h"

#include "ads/ad_engine.h"
#include "level/cam_set.h"
#include "level/mode_limits.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/host/host_bridge.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/store/pref_store.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/sprite.h"
#include "progress/array_prefs.h"
#include "progress/play_modes.h"

namespace brimwell {
// ---- Set-up -----------------------------------------------------------------------------------

void cup_manager::show(const Handle<GameObject>& o, bool on) {
    o->set_active(on);
}

void cup_manager::place(const Handle<GameObject>& o, Vec3 local) {
    o->transform().set_local_position(local);
}

void cup_manager::start() {
    stop_sugar = true;
    sugar_s = true;
    slider_bool = false;
    // From the first update() on, a cupCount of 0 counts as a win, so the scene's cups must be
    // counted by then.
    flag = true;
    setUI();
    // With level_ at 1 the flag keeps the value it had, though modes 3 and 4 still set it to true
    // further down.
    if (CurrentLevel::level_ != 1) stop_line = true;
    if (AdEngine* ads = AdEngine::_instance.get()) {
        ads->HideAds();
    } else {
        // The level's data is at fault; the level still plays, only without ads.
        log::write(
            "Error level data: scene \"" + engine().scene_name() +
            "\" has no ad engine (an object \"ads\" with an AdEngine); it plays without ads");
    }
    // Read before set_up_scene_objects(), which writes this number on both coin labels.
    get_key = prefs::get_int("starkey");
    find_scene_objects();
    set_up_scene_objects();
    if (CurrentLevel::mode_no == 3) {
        stop_sugar = true;
        stop_line = true;
        set_up_timer(*this);
    } else if (CurrentLevel::mode_no == 4) {
        stop_sugar = true;
        stop_line = true;
        set_up_sugar_bar(*this);
    }
    show(pause_panel, false);
    show(level_over_panel, false);
    is_login = HostBridge::isLogin();
}

void cup_manager::setUI() {
    for (Animator* animator : engine().all_components<Animator>()) {
        animator->apply_root_motion = false;
    }
    // The list is rebuilt from empty, so a second call does not add the same cameras twice.
    cam.clear();
    for (Camera* c : engine().all_components<Camera>()) {
        // This ends the whole walk: cameras listed after the first inactive one are neither kept
        // in cam nor fitted.
        if (!c->game_object().active_in_hierarchy()) break;
        cam.push_back(c);
        camSet* fit = c->game_object().get_component<camSet>();
        if (fit == nullptr) fit = &c->game_object().add_component<camSet>();
        fit->is_set = true;
        fit->UnitsSize = c->game_object().name() == "Main Camera" ? 70.0f : 3.6f;
        fit->constraint = camSet::Constraint::Landscape;
        fit->fit();
    }
}

void cup_manager::find_scene_objects() {
    Engine& e = engine();
    // A missing object gives an empty handle and a log line instead of ending the set-up, so one
    // pass reports all the missing names looked up through it.
    auto find = [&](std::string_view path) {
        Handle<GameObject> found = e.find_handle(path);
        if (!found) {
            // The operations that use it end where they reach it; the level's data is at fault.
            log::write("Error level data: scene \"" + e.scene_name() + "\" has no object \"" +
                       std::string(path) + "\"");
        }
        return found;
    };
    pause_panel = find("pause_panel");
    level_over_panel = find("level_complete_panel");
    coin_label_lc = find("coin_label");
    // The label is asked for only through an object that was found; otherwise its handle stays
    // empty too.
    coin_label = coin_label_lc ? coin_label_lc->get_handle<UiLabel>() : Handle<UiLabel>();
    pause_btn = find("pause_btn");
    next_level_b = find("next_level");
    skip_btn = find("skip");
    skip_panel = find("skip_panel");
    total_star = find("star_count");
    total_star_label = total_star ? total_star->get_handle<UiLabel>() : Handle<UiLabel>();
    text = find("paused_text");
    resume_btn = find("pause_panel/resume");
    replay_btn = find("pause_panel/replay");
    home_btn = find("pause_panel/menu");
    five_star = find("five_star");
    ss1 = find("1_anim");
    ss2 = find("2_anim");
    ss3 = find("3_anim");
    ss4 = find("4_anim");
    ss5 = find("5_anim");
    sorry_panel = find("sorry_panel");
    // The price label is decoration: a level without one loses nothing.
    skip_price = e.find_handle("pause_panel/skip_price");
}

void cup_manager::show_skip(bool on) {
    show(skip_btn, on);
    // The label may be missing from a level, so it is tested here, while the button is taken as
    // present.
    if (skip_price) show(skip_price, on);
}

void cup_manager::place_skip(float x, float y) {
    // The label keeps its place under the button wherever the button goes.
    if (skip_price) {
        // The label's offset from the button is added to the new place. With the button at (50,
        // -45) and the label at (50, -75), a move to (113.1, -45) puts the label at (113.1, -75);
        // its z is kept.
        const Vec3 button = skip_btn->transform().local_position();
        const Vec3 label = skip_price->transform().local_position();
        place(skip_price, {x + label.x - button.x, y + label.y - button.y, label.z});
    }
    // The button moves last, because the offset above is measured from its old place.
    place(skip_btn, {x, y, 0});
}

bool cup_manager::has_level_scene(std::int32_t n, std::string_view what) const {
    const std::string scene = level_scene_name(CurrentLevel::mode_no, n);
    // level_scene_name() builds a name without checking that n is in range, so this look-up
    // decides whether the level exists.
    if (!scene.empty() && engine().data().has_scene(scene)) return true;
    if (scene.empty()) {
        // A level played from the free-play map has no mode, so no next level either.
        log::write(std::string(what) + " refused: no mode is chosen, so level " +
                   std::to_string(n) + " has no scene");
    } else {
        log::write(std::string(what) + " refused: level " + std::to_string(n) + " of mode " +
                   std::to_string(CurrentLevel::mode_no) + " has no scene \"" + scene +
                   "\" in the game");
    }
    return false;
}

void cup_manager::set_up_scene_objects() {
    coin_label->set_text(std::to_string(get_key));
    show(pause_btn, true);
    show(skip_panel, false);
    total_star_label->set_text(std::to_string(get_key));
    text->require<UiSprite>().sprite_name = "paused-text";
    if (auto* panel = five_star->get_component<UiPanel>()) panel->depth = 3;
    show(five_star, false);
    for (const auto* s : {&ss1, &ss2, &ss3, &ss4, &ss5})
        show(*s, false);
    show(sorry_panel, false);
}

// ---- Every frame ------------------------------------------------------------------------------

void cup_manager::update() {
    // In other modes a raised slider_bool stays raised until the next start() lowers it.
    if (CurrentLevel::mode_no == 4 && slider_bool) {
        start_routine("sugar_slider", sugar_slider());
        slider_bool = false;
    }
    if (CurrentLevel::mode_no == 3) watch_clock(*this);
    if (start_time_1st_level) {
        start_routine("set_counter_sec", set_counter_sec());
        start_routine("set_counter", set_counter());
        // Left raised, the flag would start another pair of countdown routines every frame, and
        // the clock would run ever faster.
        start_time_1st_level = false;
    }
    if (flag && cupCount == 0) {
        start_routine("gameEnd", gameEnd());
        flag = false;
    }
}

// ---- The level's end --------------------------------------------------------------------------

std::array<std::vector<std::int32_t>*, kPlayModes.size()> cup_manager::unlock_lists() {
    // The order must match kPlayModes, since lists and keys are paired by index. A mode added to
    // the table without a list here would leave a null pointer that read_unlock_lists()
    // dereferences.
    return {&arr11, &arr22, &arr33, &arr44};
}

void cup_manager::read_unlock_lists() {
    const auto lists = unlock_lists();
    for (std::size_t i = 0; i < kPlayModes.size(); ++i)
        *lists[i] = ArrayPrefs::get_int_array(kPlayModes[i].key);
}

// The pointer leads to this controller's own member, so changes through it stay in memory until
// the caller stores the list. It is nullptr when no mode of the table is chosen.
std::vector<std::int32_t>* cup_manager::current_list() {
    const auto lists = unlock_lists();
    for (std::size_t i = 0; i < kPlayModes.size(); ++i) {
        if (kPlayModes[i].mode == CurrentLevel::mode_no) return lists[i];
    }
    return nullptr;
}

void cup_manager::unlock_next_level() {
    std::vector<std::int32_t>* list = current_list();
    if (list == nullptr) return;
    const std::int32_t last = last_level(CurrentLevel::mode_no);
    // A list shorter than its mode (or missing) has no entries to change.
    if (static_cast<std::int32_t>(list->size()) < last) return;
    // With the last level already open, the list is left as it is.
    if ((*list)[last - 1] == 1) return;
    const std::int32_t n = current_level();
    // Entries count from 0 and levels from 1, so index n belongs to level n + 1: finishing level 7
    // sets entry 7, which is level 8. On the last level n equals last, and nothing is written past
    // the end.
    if (n >= 0 && n < last) (*list)[n] = 1;
}

Routine cup_manager::gameEnd() {
    co_await next_frame();
    const std::int32_t score = saturating_add(prefs::get_int("score_img"), 1);
    prefs::set_int("score_img", score);
    if (is_login) HostBridge::submitScoreOnGBoard(score, leaderboardname);
    if (!set_prompt) co_return;
    set_prompt = false;
    audio::play(Sound::Fanfare);
    stop_routines("level_failed_ienum");
    stop_sugar = false;
    stop_clock();
    sugar_s = false;
    if (AdEngine* ads = AdEngine::_instance.get()) ads->fullAd();
    {
        // The score is saved on its own before it goes to the leaderboard; the win's coins and
        // unlock lists land together after it, with one sync.
        prefs::Batch batch;
        read_unlock_lists();
        get_key = saturating_add(prefs::get_int("starkey"), 5);
        prefs::set_int("starkey", get_key);
        coin_label->set_text(std::to_string(get_key));
        unlock_next_level();
        // A list that was never created reads empty, and writing an empty list stores nothing.
        const auto lists = unlock_lists();
        for (std::size_t i = 0; i < kPlayModes.size(); ++i)
            ArrayPrefs::set_int_array(kPlayModes[i].key, *lists[i]);
    }
    stop_line = false;
    show(pause_btn, false);
    show(five_star, true);
    show(level_over_panel, true);
    show(ss1, true);
    start_routine("star_ienum", star_ienum());
    // No next-level button past the mode's end, nor for a next level the game has no scene of.
    if (current_level() == last_level(CurrentLevel::mode_no) ||
        !has_level_scene(current_level() + 1, "Next level")) {
        show(next_level_b, false);
    }
}

// Brings in the other four stars after gameEnd has shown ss1. The waits add up, so they appear
// about 0.3, 0.6, 0.9 and 1.2 seconds after this routine starts.
Routine cup_manager::star_ienum() {
    co_await seconds(0.3f);
    show(ss2, true);
    co_await seconds(0.3f);
    show(ss3, true);
    co_await seconds(0.3f);
    show(ss4, true);
    co_await seconds(0.3f);
    show(ss5, true);
}

// Shows the failure on the pause panel: resume is hidden, the remaining buttons are spread out
// again and the title sprite is swapped.
Routine cup_manager::level_failed_ienum() {
    co_await next_frame();
    if (!set_prompt) co_return;
    set_prompt = false;
    audio::play(Sound::Failed);
    // A gameEnd still waiting for its frame must be stopped here, because it raises the stored
    // score before it looks at set_prompt.
    stop_routines("gameEnd");
    stop_clock();
    stop_line = false;
    stop_sugar = false;
    sugar_s = false;
    show(pause_panel, true);
    show(resume_btn, false);
    show(level_over_panel, false);
    // Disarms the win watch for the same reason: a last cup filled after the failure would
    // otherwise start gameEnd and add to the score.
    flag = false;
    show(five_star, false);
    for (const auto* s : {&ss1, &ss2, &ss3, &ss4, &ss5})
        show(*s, false);
    place(replay_btn, {15.4f, -45, 0});
    // Goes through place_skip() rather than place(), so that the price label follows the button.
    place_skip(113.1f, -45);
    place(home_btn, {-84.2f, -45, 0});
    UiSprite& title = text->require<UiSprite>();
    title.sprite_name = "level-failed-text";
    title.width = 310;
    // A mode's last level has no next level to skip to.
    if (current_level() == last_level(CurrentLevel::mode_no)) show_skip(false);
}

// The strings are the names by which these fields and operations are known outside the class, so
// renaming a member here need not change them.
void register_cup_manager(Registry& r) {
    r.add<cup_manager>("cup_manager")
        .field("leaderboardname", &cup_manager::leaderboardname)
        .field("flag", &cup_manager::flag)
        .field("set_prompt", &cup_manager::set_prompt)
        .field("is_login", &cup_manager::is_login)
        .field("get_key", &cup_manager::get_key)
        .field("a", &cup_manager::a)
        .field("time_counter", &cup_manager::time_counter)
        .field("time_counter_sec", &cup_manager::time_counter_sec)
        .field("slider_var", &cup_manager::slider_var)
        .op("pause", &cup_manager::pause)
        .op("resume", &cup_manager::resume)
        .op("replay", &cup_manager::replay)
        .op("replay1", &cup_manager::replay1)
        .op("menu", &cup_manager::menu)
        .op("next_level", &cup_manager::next_level)
        .op("skip", &cup_manager::skip)
        .op("ok_buy_btn", &cup_manager::ok_buy_btn)
        .op("cancel", &cup_manager::cancel);
    // These members are static, so they are registered as program-wide values under a full name,
    // not as fields of one controller.
    r.value("cup_manager.cupCount", &cup_manager::cupCount);
    r.value("cup_manager.stop_line", &cup_manager::stop_line);
    r.value("cup_manager.sugar_count", &cup_manager::sugar_count);
    r.value("cup_manager.sugar_s", &cup_manager::sugar_s);
    r.value("cup_manager.slider_bool", &cup_manager::slider_bool);
    r.value("cup_manager.start_time_1st_level", &cup_manager::start_time_1st_level);
    r.value("cup_manager.stop_sugar", &cup_manager::stop_sugar);
}

}  // namespace brimwell
