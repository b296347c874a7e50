// The desktop host's own file: sign-in and best scores kept in a real SQLite file across runs,
// and files that are not the host's moved aside without stopping the game.
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "host_test_support.h"
#include "platform/host/host_activity.h"
#include "platform/host/host_records.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

using Records = host_testing::HostTest;

TEST_F(Records, SignInIsRememberedInTheFileAcrossRuns) {
    {
        auto r = HostRecords::open(file);
        EXPECT_EQ(r->path(), file);
        EXPECT_FALSE(r->signed_in());
        EXPECT_EQ(r->player(), "");
        r->sign_in("Ada");
        EXPECT_TRUE(r->signed_in());
        r->sign_in("Someone else");  // signing in again keeps the player
        EXPECT_EQ(r->player(), "Ada");
    }
    EXPECT_TRUE(fs::exists(file));
    auto again = HostRecords::open(file);
    EXPECT_TRUE(again->signed_in());
    EXPECT_EQ(again->player(), "Ada");
}

TEST_F(Records, EachLeaderboardKeepsItsBestScoreAndTheDateItWasReached) {
    const struct {
        const char* board;
        std::int32_t score;
        const char* date;
        bool kept;
    } submissions[] = {
        {"Best Score", 3, "2026-01-01", true},
        {"Best Score", 5, "2026-01-02", true},
        {"Best Score", 4, "2026-01-03", false},  // lower: the best stays
        {"Best Score", 5, "2026-01-04", false},  // equal: the first date stays
        {"Speed", -2, "2026-01-05", true},       // a first score is kept whatever it is
        {"Best Score", 2147483647, "2026-01-06", true},
        {"Robert'); DROP TABLE best_score;--", 1, "2026-01-07", true},  // a name, nothing more
    };
    {
        auto r = HostRecords::open(file);
        for (const auto& s : submissions) {
            SCOPED_TRACE(std::string(s.board) + " " + std::to_string(s.score));
            EXPECT_EQ(r->submit(s.board, s.score, s.date), s.kept);
        }
    }
    auto r = HostRecords::open(file);
    const auto scores = r->scores();
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[0].leaderboard, "Best Score");
    EXPECT_EQ(scores[0].score, 2147483647);
    EXPECT_EQ(scores[0].date, "2026-01-06");
    EXPECT_EQ(scores[1].leaderboard, "Robert'); DROP TABLE best_score;--");
    EXPECT_EQ(scores[2].leaderboard, "Speed");
    EXPECT_EQ(scores[2].score, -2);
}

TEST_F(Records, AFileThatIsNotTheHostsIsMovedAsideAndAFreshOneBegins) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"garbage", [](const fs::path& f) { write(f, std::string(4096, 'x')); }},
        {"a truncated database header", [](const fs::path& f) { write(f, "SQLite format 3"); }},
        {"a database of another shape",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE best_score (x TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a database of something else",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes (x TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file);
        const auto size_before = fs::file_size(file);

        auto r = HostRecords::open(file);
        EXPECT_EQ(r->path(), file);
        EXPECT_FALSE(r->signed_in());
        r->sign_in("Ada");  // the fresh file takes writes
        EXPECT_NE(log::last_line().find("moved it to"), std::string::npos) << log::last_line();

        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().starts_with("prefs.host.db.corrupt-"))
                aside.push_back(e.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), size_before);  // kept as it was found
    }
}

// A file with only some of the host's tables (what a kill between creating them once left) is
// completed in place: nothing is moved aside, and what it held stays.
TEST_F(Records, AFileWithSomeOfTheTablesIsCompletedInPlace) {
    for (const char* kept : {"player", "best_score"}) {
        SCOPED_TRACE(kept);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto full = HostRecords::open(file);
            full->sign_in("Ada");
            full->submit("Best Score", 7, "2026-03-01");
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string drop = std::string("DROP TABLE ") +
                                 (std::string(kept) == "player" ? "best_score" : "player") +
                                 "; DROP TABLE device;";
        ASSERT_EQ(sqlite3_exec(db, drop.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        auto r = HostRecords::open(file);
        EXPECT_EQ(r->path(), file);
        EXPECT_EQ(r->signed_in(), std::string(kept) == "player");
        EXPECT_EQ(r->scores().size(), std::string(kept) == "player" ? 0u : 1u);
        EXPECT_TRUE(r->submit("Best Score", 9, "2026-03-02"));
        r->sign_in("Ada");
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(e.path().filename().string().starts_with("prefs.host.db.corrupt-"));
    }
}

// What a run on a file it may only read finds; 0 when it holds what the test expects.
int read_only_run(const fs::path& file) {
    auto r = HostRecords::open(file);
    if (!r->path().empty()) return 1;  // not in memory
    if (!r->signed_in() || r->player() != "Ada" || r->scores().size() != 1) return 2;
    if (!r->submit("Best Score", 8, "2026-02-03")) return 3;  // changes last for the run
    if (log::last_line().find("can only be read") == std::string::npos) return 4;
    return 0;
}

TEST_F(Records, AFileThatCanOnlyBeReadIsReadIntoMemory) {
    {
        auto r = HostRecords::open(file);
        r->sign_in("Ada");
        r->submit("Best Score", 7, "2026-02-02");
    }
    const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, read_only, fs::perm_options::replace);
    fs::permissions(
        dir, read_only | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
        fs::perm_options::replace);
    if (geteuid() != 0) {
        EXPECT_EQ(read_only_run(file), 0);
    } else {
        // Root may write anyway: the run is made by an ordinary user.
        EXPECT_EXIT(
            {
                if (setgid(65534) != 0 || setuid(65534) != 0) std::exit(10);
                std::exit(read_only_run(file));
            },
            ::testing::ExitedWithCode(0), "");
    }
    auto after = HostRecords::open(file);  // the file itself is as it was
    ASSERT_EQ(after->scores().size(), 1u);
    EXPECT_EQ(after->scores()[0].score, 7);
}

TEST_F(Records, AFolderThatCannotHoldTheFileGivesRecordsForThisRun) {
    write(dir / "not-a-folder", "x");
    auto r = HostRecords::open(dir / "not-a-folder" / "prefs.host.db");
    EXPECT_TRUE(r->path().empty());
    EXPECT_NE(log::last_line().find("for this run only"), std::string::npos) << log::last_line();
    r->sign_in("Ada");
    EXPECT_TRUE(r->signed_in());
    EXPECT_EQ(fs::file_size(dir / "not-a-folder"), 1u);  // nothing was moved or replaced
}

}  // namespace
}  // namespace brimwell
