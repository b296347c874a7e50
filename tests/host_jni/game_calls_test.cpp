// The game's own host call sites, played through the scenario runner with the JNI host behind
// them and the stand-in host activity on a real JVM: app start (isLogin, sign-in when signed
// out, the splash removed a second later and again after the privacy notice), level start,
// the level won (the score submitted only when signed in) and the leaderboard button. A call
// the activity fails ends the game's operation there, as a failing desktop host's does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game.h"
#include "app/runner.h"
#include "jni_host_fixture.h"
#include "jvm.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "support/temp_folder.h"

namespace brimwell::jni_testing {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

class GameCallsTest : public JniHostTest {
  protected:
    void SetUp() override {
        JniHostTest::SetUp();
        game_registry().reset_values();
    }
    void TearDown() override {
        app.reset();
        log::close_file();
        game_registry().reset_values();
        JniHostTest::TearDown();
    }

    // The game on `data` (a folder under the project), its host calls going to the JVM.
    void open(const std::string& data) {
        AppOptions options;
        options.data_dir = std::string(BRIMWELL_SOURCE_DIR) + "/" + data;
        options.prefs_file = dir / "prefs.db";
        options.settings_file = dir / "settings.toml";
        options.host = jni_host.get();
        app = std::make_unique<App>(game_registry(), options);
    }

    // Plays `script` on the open game; every `expect` in it must hold.
    void play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = run_scenario(*app, in, "jni.scn", out, err);
        EXPECT_EQ(code, kScenarioPassed) << err.str() << out.str();
    }

    testing::TempFolder folder_{"jni"};
    const std::filesystem::path& dir = folder_.path();
    std::unique_ptr<App> app;
};

TEST_F(GameCallsTest, AppStartSignsInAndHasTheSplashRemovedASecondLater) {
    open("data");
    play(
        "start\nframes 1\nexpect field app quillmark_engine.is_login == false\n"
        "expect active privacy_policy_prompt == true\n");
    EXPECT_EQ(StandIn::take_calls(), (Calls{"isLogin()", "onSignInButtonClicked()"}));
    play("seconds 0.95\n");
    EXPECT_EQ(StandIn::take_calls(), Calls{});
    play("seconds 0.1\n");
    EXPECT_EQ(StandIn::take_calls(), Calls{"hideSplashView()"});

    // Accepting the notice asks for the splash to go once more, a second later.
    play("call quillmark_engine.accept_privacy\nframes 1\nexpect scene == home\n");
    EXPECT_EQ(StandIn::take_calls(), Calls{});
    play("seconds 1.05\n");
    EXPECT_EQ(StandIn::take_calls(), Calls{"hideSplashView()"});

    // A later run, signed in: no sign-in, and straight to the home menu.
    StandIn::configure(true);
    play(
        "start\nframes 1\nexpect field app quillmark_engine.is_login == true\n"
        "seconds 1.05\nexpect scene == home\n");
    EXPECT_EQ(StandIn::take_calls(), (Calls{"isLogin()", "hideSplashView()"}));
}

TEST_F(GameCallsTest, AFailedCallAtAppStartEndsTheStart) {
    open("data");
    // isLogin throws: no sign-in, and the start ends before the splash is asked to go.
    StandIn::configure(false, "isLogin");
    play("start\nframes 1\nseconds 1.5\n");
    EXPECT_EQ(StandIn::take_calls(), Calls{"isLogin()"});
    EXPECT_EQ(log::last_line(),
              "Error host: isLogin failed: it threw java.lang.IllegalStateException: isLogin "
              "told to throw");

    StandIn::configure(false, "onSignInButtonClicked");
    play("start\nframes 1\nseconds 1.5\n");
    EXPECT_EQ(StandIn::take_calls(), (Calls{"isLogin()", "onSignInButtonClicked()"}));

    // A splash call that throws ends only its own timed sequence: the game goes on.
    StandIn::configure(true, "hideSplashView");
    play("pref-int isPrivacyPolicy 0\nstart\nframes 1\nseconds 1.5\nexpect scene == home\n");
    EXPECT_EQ(StandIn::take_calls(), (Calls{"isLogin()", "hideSplashView()"}));
}

// A level that wins by itself (its cup needs nothing), played in mode 2 as level 7.
constexpr const char* kWinningLevel =
    "pref-ints key2 50 0 1 2 3 4 5 6\nset home.mode_no 2\nset level1.level1_ 7\n"
    "start Lvw7\nframes 1\n";

TEST_F(GameCallsTest, ALevelAsksIsLoginAtItsStartAndSubmitsItsWinOnlyWhenSignedIn) {
    open("tests/fixtures/level");
    play(std::string(kWinningLevel) + "expect field level cup_manager.is_login == false\n");
    EXPECT_EQ(StandIn::take_calls(), Calls{"isLogin()"});
    play(
        "until active level_complete_panel == true max 600\n"
        "expect pref score_img == 1\nexpect pref starkey == 5\n");
    EXPECT_EQ(StandIn::take_calls(), Calls{});

    StandIn::configure(true);
    play(std::string(kWinningLevel) + "expect field level cup_manager.is_login == true\n" +
         "until active level_complete_panel == true max 600\n"
         "expect pref score_img == 2\nexpect pref starkey == 10\n");
    EXPECT_EQ(StandIn::take_calls(), (Calls{"isLogin()", "submitScoreOnGBoard(2, Best Score)"}));

    // The submission throws: the score point is kept, the rest of the win does not happen.
    StandIn::configure(true, "submitScoreOnGBoard");
    play(std::string(kWinningLevel) +
         "until pref score_img == 3 max 600\nframes 10\n"
         "expect pref starkey == 10\nexpect active level_complete_panel == false\n");
    EXPECT_EQ(StandIn::take_calls(), (Calls{"isLogin()", "submitScoreOnGBoard(3, Best Score)"}));
    EXPECT_NE(log::last_line().find("Error host: submitScoreOnGBoard failed: it threw"),
              std::string::npos)
        << log::last_line();
}

TEST_F(GameCallsTest, TheLeaderboardButtonSignsInOrShowsTheLeaderboards) {
    open("tests/fixtures/level");
    play(
        "start sign_in\nframes 1\ncall home.score_btn\nexpect field home home.is_login == false\n");
    EXPECT_EQ(StandIn::take_calls(), (Calls{"isLogin()", "onSignInButtonClicked()"}));

    StandIn::configure(true);
    play("call home.score_btn\nexpect field home home.is_login == true\n");
    EXPECT_EQ(StandIn::take_calls(), (Calls{"isLogin()", "onShowLeaderboardsRequested()"}));

    // isLogin throws: the button's operation ends, with the failure in the log.
    StandIn::configure(false, "isLogin");
    play("call home.score_btn\n");
    EXPECT_EQ(StandIn::take_calls(), Calls{"isLogin()"});
    EXPECT_EQ(log::last_line(),
              "Error leaderboard: host: isLogin failed: it threw "
              "java.lang.IllegalStateException: isLogin told to throw");
}

}  // namespace
}  // namespace brimwell::jni_testing
