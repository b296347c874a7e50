// The edge of the shipped content: the game's own data folder, copied without one level's
// scene. A skip or a next-level step towards that level takes no coins, unlocks nothing and
// leaves the level number as it was; the won level's panel offers no next-level button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/game.h"
#include "app/runner.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

class MissingLevel : public ::testing::Test {
  protected:
    // Also between the cases of one test, so each starts from the game's data and no store.
    void SetUp() override {
        folder_.clear();
        fs::copy(fs::path(BRIMWELL_SOURCE_DIR) / "data", dir_ / "data",
                 fs::copy_options::recursive);
        log::set_echo(false);
    }
    void TearDown() override {
        log::close_file();
        log::set_echo(true);
    }

    void remove_scene(const std::string& name) {
        ASSERT_TRUE(fs::remove(dir_ / "data" / "scenes" / (name + ".json"))) << name;
    }

    // Runs a scenario on the copied data with a fresh store; returns the runner's exit code
    // (0 when every expect held) and keeps what it printed.
    int run(const std::string& script) {
        game_registry().reset_values();
        AppOptions o;
        o.data_dir = dir_ / "data";
        o.prefs_file = dir_ / "prefs.db";
        o.settings_file = dir_ / "settings.toml";
        fs::remove(o.prefs_file);
        App app(game_registry(), o);
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = run_scenario(app, in, "missing.scn", out, err);
        output_ = out.str() + err.str();
        return code;
    }

    testing::TempFolder folder_{"missing"};
    const std::filesystem::path& dir_ = folder_.path();
    std::string output_;
};

// The skip, opened from the pause panel and from the failed panel, towards a level whose
// scene is not there: refused before any coin is taken, nothing unlocked, the skip panel
// closed, the pause panel back, and a log line naming the scene.
TEST_F(MissingLevel, SkipIsRefusedBeforeAnyCoinIsTaken) {
    struct Case {
        std::string missing;
        std::string start;  // mode, level, unlock list and the scene
        std::string reach;  // how the skip button is reached
        std::string after;  // what must be as before
    };
    const Case cases[] = {
        {"Lv13", "pref-ints key 50 0\nset home.mode_no 1\nset level.level_ 12\nstart Lv12\n",
         "call cup_manager.pause\n", "expect level.level_ == 12\nexpect pref-entry key 12 == 0\n"},
        // The timed mode's level 12, its clock run out: the skip of the failed panel.
        {"Lv13", "pref-ints key3 100 0\nset home.mode_no 3\nset level2.level2_ 12\nstart Lv12\n",
         "until active pause_panel == true max 1500\nexpect active skip == true\n",
         "expect level2.level2_ == 12\nexpect pref-entry key3 12 == 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        TearDown();
        SetUp();
        remove_scene(c.missing);
        const int code =
            run("pref-int starkey 45\n" + c.start + "frames 1\n" + c.reach +
                "call cup_manager.skip\n"
                "expect active skip_panel == true\n"
                "call cup_manager.ok_buy_btn\n"
                "print log\n"
                "expect active skip_panel == false\n"
                "expect active pause_panel == true\n"
                "expect active sorry_panel == false\n"
                "expect pref starkey == 45\n" +
                c.after + "frames 2\nexpect scene == " + c.start.substr(c.start.rfind(' ') + 1));
        EXPECT_EQ(code, 0) << output_;
        EXPECT_NE(output_.find("Skip refused"), std::string::npos) << output_;
        EXPECT_NE(output_.find("\"" + c.missing + "\""), std::string::npos) << output_;
    }
}

// A won level whose next level has no scene: the level still pays and unlocks as a win does,
// but its panel shows no next-level button, and the next-level step, called all the same,
// leaves the level number and the scene as they are. With the scene there, the button shows.
TEST_F(MissingLevel, WonLevelOffersNoNextLevelWithoutItsScene) {
    const std::string win =
        "pref-ints key 50 0\nset home.mode_no 1\nset level.level_ 12\nstart Lv12\n"
        "frames 1\n"
        "stroke 7 9 -10 1.6 -13 0.3\n"
        "stroke -20 3 -16 -3 17 -12.8\n"
        "until active level_complete_panel == true max 2600\n"
        "expect pref starkey == 5\n"
        "expect pref-entry key 12 == 1\n";
    ASSERT_EQ(run(win + "expect active next_level == true\n"), 0) << output_;

    remove_scene("Lv13");
    const int code = run(win +
                         "expect active next_level == false\n"
                         "call cup_manager.next_level\n"
                         "print log\n"
                         "frames 2\n"
                         "expect scene == Lv12\n"
                         "expect level.level_ == 12\n"
                         "expect active level_complete_panel == true\n");
    EXPECT_EQ(code, 0) << output_;
    EXPECT_NE(output_.find("Next level refused"), std::string::npos) << output_;
    EXPECT_NE(output_.find("\"Lv13\""), std::string::npos) << output_;
}

}  // namespace
}  // namespace brimwell
