// The desktop host's five methods: sign-in remembered in its own file, the best score kept per
// leaderboard, the leaderboards and the splash on its overlay, calls it refuses, and the
// switch that makes every call fail.
#include <sqlite3.h>

#include "host_test_support.h"
#include "platform/host/desktop_host.h"
#include "platform/settings/settings.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

class DesktopHostTest : public host_testing::HostTest {
  protected:
    // Every host made in a test opens the same file, which is how a second one stands for the next
    // run. The callbacks read the fixture's members at the time of the call, so a test can change
    // them while the host lives; the host must not outlive the fixture.
    std::unique_ptr<DesktopHost> make_host() {
        DesktopHostConfig config;
        config.player_name = [this] { return player_name; };
        config.failing = [this] { return failing; };
        config.today = [this] { return today; };
        return std::make_unique<DesktopHost>(HostRecords::open(file), config);
    }

    std::string player_name = "Ada";
    bool failing = false;
    // A fixed date, so that the dates kept with scores can be compared exactly.
    std::string today = "2026-03-01";
};

bool login(HostActivity& host) {
    const HostValue v = host.call("isLogin", {});
    // ASSERT cannot be used in a function that returns a value. If the type is wrong, the get
    // below throws and ends the test.
    EXPECT_TRUE(std::holds_alternative<bool>(v));
    return std::get<bool>(v);
}

TEST_F(DesktopHostTest, SignedInOnceSignInWasStartedAndStillSignedInNextRun) {
    {
        // The block destroys the first host before the second one opens the file, so what the
        // second knows has come from disk.
        auto host = make_host();
        EXPECT_FALSE(login(*host));
        EXPECT_TRUE(
            std::holds_alternative<std::monostate>(host->call("onSignInButtonClicked", {})));
        EXPECT_TRUE(login(*host));
    }
    auto host = make_host();
    // No sign-in call was made on this host.
    EXPECT_TRUE(login(*host));
    EXPECT_EQ(host->records().player(), "Ada");
}

TEST_F(DesktopHostTest, APlayerWithoutANameSignsInAsPlayer) {
    player_name = "";
    auto host = make_host();
    host->call("onSignInButtonClicked", {});
    // An empty name is replaced at sign-in, so the record never holds an empty player.
    EXPECT_EQ(host->records().player(), "Player");
}

// The best score is submitted between two lower ones, which tells keeping the highest apart from
// keeping the first (4) or the last (6).
TEST_F(DesktopHostTest, SubmittedScoresKeepTheBestPerLeaderboard) {
    auto host = make_host();
    host->call("onSignInButtonClicked", {});
    host->call("submitScoreOnGBoard", {std::int32_t{4}, std::string("Best Score")});
    today = "2026-03-02";
    host->call("submitScoreOnGBoard", {std::int32_t{9}, std::string("Best Score")});
    today = "2026-03-03";
    host->call("submitScoreOnGBoard", {std::int32_t{6}, std::string("Best Score")});
    const auto scores = host->records().scores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 9);
    // The date belongs to the best score; the later, lower one does not move it.
    EXPECT_EQ(scores[0].date, "2026-03-02");

    // The host's table, read as any SQLite client reads it.
    sqlite3* db = nullptr;
    // Opened read-only beside the host, which still has the file open.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT leaderboard, score FROM best_score", -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // SQLite hands out text as unsigned char, hence the cast. The pointer is valid only until the
    // statement is stepped or finalized, so it is compared before that.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "Best Score");
    EXPECT_EQ(sqlite3_column_int(s, 1), 9);
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(DesktopHostTest, AScoreOfAPlayerWhoIsNotSignedInIsNotKept) {
    auto host = make_host();
    // Unlike a malformed call this does not throw; the score is dropped with a log line.
    host->call("submitScoreOnGBoard", {std::int32_t{4}, std::string("Best Score")});
    EXPECT_TRUE(host->records().scores().empty());
    EXPECT_NE(log::last_line().find("no player is signed in"), std::string::npos);
}

TEST_F(DesktopHostTest, LeaderboardsOpenWithTheKeptScoresAndTheSplashGoesOnRequest) {
    auto host = make_host();
    host->call("onSignInButtonClicked", {});
    host->call("submitScoreOnGBoard", {std::int32_t{3}, std::string("Best Score")});
    EXPECT_FALSE(host->overlay().shown());
    host->call("onShowLeaderboardsRequested", {});
    ASSERT_TRUE(host->overlay().leaderboards_shown());
    ASSERT_EQ(host->overlay().listed().size(), 1u);
    EXPECT_EQ(host->overlay().listed()[0].score, 3);

    // The splash comes up while the leaderboards are open, and the two are tracked apart: hiding
    // one leaves the other.
    host->show_splash();
    EXPECT_TRUE(host->overlay().splash_shown());
    host->call("hideSplashView", {});
    EXPECT_FALSE(host->overlay().splash_shown());
    host->call("hideSplashView", {});  // no splash: nothing to remove, no error
    EXPECT_TRUE(host->overlay().leaderboards_shown());
}

TEST_F(DesktopHostTest, AnAppStartShowsTheSplashOnlyAtTheStartUpScene) {
    auto host = make_host();
    // Opened first so that the start below has something to clear. No sign-in is needed for it.
    host->call("onShowLeaderboardsRequested", {});
    host->app_started(true);
    EXPECT_TRUE(host->overlay().splash_shown());
    EXPECT_FALSE(host->overlay().leaderboards_shown());
    host->app_started(false);  // straight into a level: no controller would remove a splash
    // A start elsewhere clears the overlay completely, including the splash left by the start
    // before.
    EXPECT_FALSE(host->overlay().shown());
}

TEST_F(DesktopHostTest, CallsItCannotAnswerThrowHostError) {
    auto host = make_host();
    // Signed in first, so that the empty score list at the end cannot be put down to a missing
    // player.
    host->call("onSignInButtonClicked", {});
    // Method names must match exactly, case included, and arguments must match in number, order
    // and type: a bool is not taken for an integer, and a surplus argument is refused, not
    // ignored.
    const struct {
        const char* method;
        std::vector<HostValue> args;
    } cases[] = {
        {"signOut", {}},
        {"", {}},
        {"islogin", {}},
        {"isLogin", {true}},
        {"hideSplashView", {std::int32_t{1}}},
        {"submitScoreOnGBoard", {}},
        {"submitScoreOnGBoard", {std::int32_t{1}}},
        {"submitScoreOnGBoard", {std::string("Best Score"), std::int32_t{1}}},
        {"submitScoreOnGBoard", {true, std::string("Best Score")}},
        {"submitScoreOnGBoard", {std::int32_t{1}, std::string("Best Score"), std::int32_t{2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_THROW(host->call(c.method, c.args), HostError);
    }
    EXPECT_TRUE(host->records().scores().empty());
}

TEST_F(DesktopHostTest, WhileFailingEveryCallThrowsAndChangesNothing) {
    auto host = make_host();
    // Shown before the failure begins, so that a hideSplashView that acted before throwing would
    // be noticed.
    host->show_splash();
    failing = true;
    const std::vector<std::pair<const char*, std::vector<HostValue>>> calls = {
        {"isLogin", {}},
        {"onSignInButtonClicked", {}},
        {"onShowLeaderboardsRequested", {}},
        {"submitScoreOnGBoard", {std::int32_t{5}, std::string("Best Score")}},
        {"hideSplashView", {}},
    };
    for (const auto& [method, args] : calls) {
        SCOPED_TRACE(method);
        EXPECT_THROW(host->call(method, args), HostError);
    }
    EXPECT_TRUE(host->overlay().splash_shown());
    EXPECT_FALSE(host->overlay().leaderboards_shown());

    failing = false;  // asked at each call: the host answers again at once
    // Also shows that the sign-in attempted during the failure was not recorded.
    EXPECT_FALSE(login(*host));
    EXPECT_TRUE(host->records().scores().empty());
}

TEST_F(DesktopHostTest, TheHostFailSettingOfTheSettingsFileMakesCallsFail) {
    write(dir / "settings.toml", "[host]\nfail = true\nplayer_name = \"Bo\"\n");
    fs::permissions(dir / "settings.toml", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    Settings settings = Settings::load(dir / "settings.toml", [](const char*) { return nullptr; });
    DesktopHostConfig config;
    // The callbacks hold a reference to settings, so it is declared before the host and outlives
    // it.
    config.player_name = [&settings] { return settings.host.player_name; };
    config.failing = [&settings] { return settings.host.fail; };
    DesktopHost host(HostRecords::open(file), config);
    EXPECT_THROW(host.call("isLogin", {}), HostError);

    // Changes the live settings object; the host asks again at its next call and needs no restart.
    ASSERT_TRUE(settings.set("host.fail", "false"));  // as the scenario runner's set does
    host.call("onSignInButtonClicked", {});
    EXPECT_TRUE(login(host));
    EXPECT_EQ(host.records().player(), "Bo");
}

// The store's .db ending gives way to .host.db, and a name without an ending just gets it
// appended, so the two files never share a name.
TEST(HostFile, LiesBesideThePreferenceStoreNamedAfterIt) {
    EXPECT_EQ(host_file_beside("/data/brimwell/prefs.db"), "/data/brimwell/prefs.host.db");
    EXPECT_EQ(host_file_beside("/tmp/run/p.db"), "/tmp/run/p.host.db");
    EXPECT_EQ(host_file_beside("save"), "save.host.db");
}

TEST(HostFile, TodayIsAnIsoDate) {
    const std::string d = utc_today();
    // Has to hold before the single characters are read. Length 10 with dashes at 4 and 7 is the
    // shape of 2026-03-01; the digits are not checked.
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[4], '-');
    EXPECT_EQ(d[7], '-');
}

}  // namespace
}  // namespace brimwell
