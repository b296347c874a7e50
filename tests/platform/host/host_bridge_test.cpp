// The host activity bridge: the five calls reach the installed host with their arguments in
// order, a platform without a host answers as nobody signed in, and a failed host call throws
// HostError and ends the game operation that made it, also inside a timed sequence.
#include "platform/host/host_bridge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/host/desktop_host.h"
#include "platform/log/log.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

// A level's won sequence in small: the score counter, the submission, then the coins; and the
// same steps as a timed sequence a frame later, as the level-won sequence runs them.
class WonLevel : public Component {
  public:
    int counted = 0, coins = 0;
    void win() {
        ++counted;
        if (HostBridge::isLogin()) HostBridge::submitScoreOnGBoard(counted, "Best Score");
        coins += 5;
    }
    void win_later() { start_routine("gameEnd", game_end()); }

  private:
    Routine game_end() {
        co_await next_frame();
        win();
    }
};

const Registry& registry() {
    static const Registry r = [] {
        Registry reg;
        reg.add<WonLevel>("WonLevel").op("win", &WonLevel::win);
        return reg;
    }();
    return r;
}

class HostBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        DesktopHostConfig config;
        config.failing = [this] { return failing; };
        config.today = [] { return std::string("2026-04-01"); };
        host = std::make_unique<DesktopHost>(HostRecords::open(dir / "prefs.host.db"), config);
        host::install(host.get());
    }
    void TearDown() override { host::install(nullptr); }

    testing::TempFolder dir{"bridge"};
    bool failing = false;
    std::unique_ptr<DesktopHost> host;
};

TEST_F(HostBridgeTest, TheFiveCallsReachTheInstalledHost) {
    EXPECT_FALSE(HostBridge::isLogin());
    HostBridge::onSignInButtonClicked();
    EXPECT_TRUE(HostBridge::isLogin());
    HostBridge::submitScoreOnGBoard(12, "Best Score");
    ASSERT_EQ(host->records().scores().size(), 1u);
    EXPECT_EQ(host->records().scores()[0].leaderboard, "Best Score");
    EXPECT_EQ(host->records().scores()[0].score, 12);
    HostBridge::onShowLeaderboardsRequested();
    EXPECT_TRUE(host->overlay().leaderboards_shown());
    host->show_splash();
    HostBridge::hideSplashView();
    EXPECT_FALSE(host->overlay().splash_shown());
}

TEST_F(HostBridgeTest, WithoutAHostNobodyIsSignedInAndTheOtherCallsDoNothing) {
    host::install(nullptr);
    EXPECT_FALSE(HostBridge::isLogin());
    EXPECT_NO_THROW(HostBridge::onSignInButtonClicked());
    EXPECT_FALSE(HostBridge::isLogin());
    EXPECT_NO_THROW(HostBridge::onShowLeaderboardsRequested());
    EXPECT_NO_THROW(HostBridge::submitScoreOnGBoard(1, "Best Score"));
    EXPECT_NO_THROW(HostBridge::hideSplashView());
}

// A host whose isLogin gives something other than a boolean, as a broken host could.
class WrongAnswerHost : public HostActivity {
  public:
    HostValue call(std::string_view, const std::vector<HostValue>&) override {
        return std::int32_t{1};
    }
};

TEST_F(HostBridgeTest, AnIsLoginAnswerThatIsNoBooleanIsAFailedCall) {
    WrongAnswerHost wrong;
    host::install(&wrong);
    EXPECT_THROW(HostBridge::isLogin(), HostError);
}

TEST_F(HostBridgeTest, EveryCallOfAFailingHostThrowsHostError) {
    failing = true;
    EXPECT_THROW(HostBridge::isLogin(), HostError);
    EXPECT_THROW(HostBridge::onSignInButtonClicked(), HostError);
    EXPECT_THROW(HostBridge::onShowLeaderboardsRequested(), HostError);
    EXPECT_THROW(HostBridge::submitScoreOnGBoard(3, "Best Score"), HostError);
    EXPECT_THROW(HostBridge::hideSplashView(), HostError);
}

TEST_F(HostBridgeTest, AFailedCallEndsTheOperationThatMadeIt) {
    Engine engine(EngineConfig{{}, &registry()});
    WonLevel& level = engine.create_object("GameManager").add_component<WonLevel>();
    HostBridge::onSignInButtonClicked();

    // Called as a button calls it: the engine catches the failure and logs it.
    failing = true;
    EXPECT_TRUE(engine.call_operation("WonLevel", "win", nullptr));
    EXPECT_EQ(level.counted, 1);
    EXPECT_EQ(level.coins, 0);  // the steps after the failed call did not run
    EXPECT_NE(log::last_line().find("Error host: isLogin failed"), std::string::npos)
        << log::last_line();

    // In a timed sequence, the failure ends that run; the frame and the game go on.
    level.win_later();
    engine.frame(1.0f / 60);
    engine.frame(1.0f / 60);
    EXPECT_EQ(level.counted, 2);
    EXPECT_EQ(level.coins, 0);
    EXPECT_EQ(level.running_routines("gameEnd"), 0);
    EXPECT_TRUE(host->records().scores().empty());

    failing = false;
    EXPECT_TRUE(engine.call_operation("WonLevel", "win", nullptr));
    EXPECT_EQ(level.coins, 5);
    ASSERT_EQ(host->records().scores().size(), 1u);
    EXPECT_EQ(host->records().scores()[0].score, 3);
}

}  // namespace
}  // namespace brimwell
