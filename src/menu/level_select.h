// The level buttons of the four modes' level pages: one design, four sets of constants. Each
// button loads its mode's unlock list at set-up (creating it, or extending an old short one
// once), shows its level's number or a lock, and on a click of an open level records the level
// in its mode's current-level number and loads the level's scene. Each mode's current-level
// number counts from 1 within the mode and is 0 until a level is chosen; level scenes read it
// and raise it when play moves on to the next level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "progress/play_modes.h"

namespace brimwell {

class GameObject;
class Registry;

// The level scene of level `n` of `mode`: "Lv" n in mode 1, "Lvw" n in mode 2, and in the timed
// and sugar-limited modes "Lv" n up to 50 and "Lvw" (n - 50) above. "" outside the mode's range.
std::string level_scene_for(const PlayMode& mode, std::int32_t n);

// A fresh unlock list of `levels` entries: level 1 open, every other level locked.
std::vector<std::int32_t> default_unlock_list(std::int32_t levels);

// The one-time extension of a list stored by an earlier version: the stored entries over the
// default, the rest of the default kept. A list as long as the default or longer is returned as
// it is.
std::vector<std::int32_t> extend_unlock_list(const std::vector<std::int32_t>& stored,
                                             const std::vector<std::int32_t>& defaults);

// What the four level-select scripts share; each mode's script supplies its constants.
class LevelSelectScript : public Component {
  public:
    // The level this button stands for, counted from 1 within its mode (set in the scene).
    std::int32_t level_no = 0;
    // The object whose button shows the level's state, found at set-up.
    Handle<GameObject> level_image;

    const PlayMode& level_mode() const { return mode_; }
    // The unlock list as loaded at set-up (the mode's default before).
    const std::vector<std::int32_t>& unlock_list() const { return *list_; }
    // Whether level `n` is open in the list as loaded; a level beyond a short list is locked.
    bool is_open(std::int32_t n) const;

    // The click of level N: nothing for a locked button; otherwise the mode's current-level
    // number becomes N and N's scene loads. A scene the game does not have is a log line and
    // the menu stays as it is.
    void choose(std::int32_t n);
    template <int N>
    void level_n() {
        choose(N);
    }

  protected:
    // `list` is the deriving script's own unlock-list field; it is only kept here, not read,
    // until set-up.
    LevelSelectScript(const PlayMode& mode, std::vector<std::int32_t>& list);
    void start() override;

  private:
    void extend_once();
    void load_list();
    void show_state();

    const PlayMode& mode_;
    std::vector<std::int32_t>* list_;
};

// Mode 1: 50 levels on "Lv1".."Lv50", buttons "l1".."l50".
class level : public LevelSelectScript {
  public:
    static inline std::int32_t& level_ = CurrentLevel::level_;
    static constexpr const PlayMode& kMode = kPlayModes[0];
    // The unlock list; a scene may store its own value in place of the default.
    std::vector<std::int32_t> arr;
    level();
};

// Mode 2: 50 levels on "Lvw1".."Lvw50", buttons "ll1".."ll50".
class level1 : public LevelSelectScript {
  public:
    static inline std::int32_t& level1_ = CurrentLevel::level1_;
    static constexpr const PlayMode& kMode = kPlayModes[1];
    level1();

  private:
    std::vector<std::int32_t> arr1;
};

// Mode 3, the timed mode: 100 levels on both sets of scenes, buttons "lll1".."lll100".
class level2 : public LevelSelectScript {
  public:
    static inline std::int32_t& level2_ = CurrentLevel::level2_;
    static constexpr const PlayMode& kMode = kPlayModes[2];
    level2();

  private:
    std::vector<std::int32_t> arr1;
};

// Mode 4, the sugar-limited mode: as the timed mode, buttons "ls1".."ls100".
class level3 : public LevelSelectScript {
  public:
    static inline std::int32_t& level3_ = CurrentLevel::level3_;
    static constexpr const PlayMode& kMode = kPlayModes[3];
    level3();

  private:
    std::vector<std::int32_t> arr1;
};

// Registers the four scripts with their click operations "level_1".."level_50" (modes 1 and 2)
// or "level_1".."level_100" (modes 3 and 4), and `level`'s scene setting "arr".
void register_level_select(Registry& registry);

}  // namespace brimwell
