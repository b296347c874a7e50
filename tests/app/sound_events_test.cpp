// When the game asks for its sounds, played through the real game on its own data with the
// sounds recorded: the pour's patter comes from grains landing on a line, a won level gives
// its fanfare and a failed one its low tone, each once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/game.h"
#include "app/runner.h"
#include "platform/audio/audio.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

class SoundEvents : public ::testing::Test {
  protected:
    void SetUp() override { log::set_echo(false); }
    void TearDown() override {
        audio::install(nullptr);
        log::close_file();
        log::set_echo(true);
    }

    int run(const std::string& script) {
        game_registry().reset_values();
        AppOptions o;
        o.data_dir = fs::path(BRIMWELL_SOURCE_DIR) / "data";
        o.prefs_file = dir_ / "prefs.db";
        o.settings_file = dir_ / "settings.toml";
        fs::remove(o.prefs_file);
        App app(game_registry(), o);
        audio::install(&sounds);  // headless: the app itself installs no output
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = run_scenario(app, in, "sounds.scn", out, err);
        EXPECT_EQ(code, 0) << out.str() << err.str();
        return code;
    }
    long count(Sound s) const { return std::count(sounds.played.begin(), sounds.played.end(), s); }

    testing::TempFolder folder_{"sounds"};
    const std::filesystem::path& dir_ = folder_.path();
    SoundLog sounds;
};

TEST_F(SoundEvents, AWonLevelPattersTicksChimesAndGivesOneFanfare) {
    run(R"(set home.mode_no 1
set level.level_ 1
start Lv1
frames 1
click tutorial-Panel/ok
stroke -14 9 9 -9.5 12.2 -14.2
until cup_manager.cupCount == 0 max 2400
until active level_complete_panel == true max 120
seconds 2
)");
    EXPECT_GT(sounds.landed, 0);
    EXPECT_GT(count(Sound::Tick), 0);
    EXPECT_EQ(count(Sound::Chime), 1);
    EXPECT_EQ(count(Sound::Fanfare), 1);
    EXPECT_EQ(count(Sound::Failed), 0);
    EXPECT_EQ(count(Sound::Click), 1);  // the tutorial's button
}

TEST_F(SoundEvents, ALevelWhoseClockRunsOutGivesOneLowTone) {
    run(R"(set home.mode_no 3
set level2.level2_ 1
start Lv1
frames 1
until active pause_panel == true max 1200
seconds 2
)");
    EXPECT_EQ(count(Sound::Failed), 1);
    EXPECT_EQ(count(Sound::Fanfare), 0);
    EXPECT_EQ(count(Sound::Chime), 0);
}

}  // namespace
}  // namespace brimwell
