// The program killed at random moments while a scripted run buys a mode, wins a level and
// skips one, over and over, on one saves file and the desktop host's file beside it. After
// every kill both files must open in place (never moved aside, never read-only) and hold a
// state the run had committed: no win lost once printed, no half-written list, no coins
// outside what the steps can leave.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host_records.h"
#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "progress/array_prefs.h"
#include "support/spawn_piped.h"
#include "support/temp_folder.h"

extern char** environ;

namespace brimwell {
namespace {

namespace fs = std::filesystem;

// Signs in once, then repeats: 1,000 coins, mode 2 bought afresh, level 3 won, level 3 skipped.
// Each print follows the write it reports.
std::string scenario(int blocks) {
    std::string s =
        "pref-ints key 50 0 1 2\n"
        "start home\nframes 1\ncall home.score_btn\nframes 1\ncall home.score_btn\n";
    for (int i = 0; i < blocks; ++i) {
        s += "pref-int starkey 1000\npref-int unlock 0\n"
             "start home\nframes 1\ncall home.mode\ncall home.world2\ncall home.unlock_button\n"
             "print pref unlock\n"
             "set home.mode_no 1\nset level.level_ 3\nstart Lv3\nframes 2\n"
             "set cup_manager.cupCount 0\nframes 3\nprint pref score_img\n"
             "start Lv3\nframes 2\ncall cup_manager.pause\ncall cup_manager.skip\n"
             "call cup_manager.ok_buy_btn\nprint pref starkey\n";
    }
    return s;
}

// Starts the program on the scenario, its output into a pipe; the read end, -1 on failure.
pid_t start_run(const fs::path& script, const fs::path& prefs, int& out) {
    return testing::spawn_piped(
        {BRIMWELL_BINARY, "--headless", "--prefs", prefs.string(), "--script", script.string(),
         "--data", BRIMWELL_SOURCE_DIR "/data"},
        out, true);
}

// The last value printed for `what` ("pref score_img"), or `otherwise`.
int last_printed(const std::string& output, const std::string& what, int otherwise) {
    const std::string mark = what + " = ";
    const auto at = output.rfind(mark);
    return at == std::string::npos ? otherwise : std::atoi(output.c_str() + at + mark.size());
}

int kill_rounds() {
    const char* n = std::getenv("BRIMWELL_KILL_ROUNDS");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 100;
}

TEST(KillTest, EveryKillLeavesBothFilesOpeningInPlaceWithACommittedState) {
    log::set_echo(false);
    testing::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path prefs = folder.path() / "prefs.db";
    const fs::path host = folder.path() / "prefs.host.db";
    const fs::path script = folder.path() / "run.scn";
    std::ofstream(script) << scenario(2000);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_ms(0, 250);

    int score = 0;           // score_img as the last check found it
    bool signed_in = false;  // once signed in, the player stays signed in
    int rounds_with_wins = 0;
    std::map<std::string, int> boards;  // each leaderboard's best as the last check found it
    const int rounds = kill_rounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int out = -1;
        const pid_t child = start_run(script, prefs, out);
        ASSERT_GT(child, 0);
        std::string output;
        char buffer[4096];
        // Every other round waits for the run's first win before the random delay, so that
        // enough kills land among the writes however slowly a loaded (or sanitized) program
        // starts; the rounds between may kill it before it writes at all.
        if (round % 2 == 0) {
            for (ssize_t n; output.find("pref score_img = ") == std::string::npos &&
                            (n = read(out, buffer, sizeof buffer)) > 0;)
                output.append(buffer, static_cast<std::size_t>(n));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(n));
        close(out);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0)
            << "the run failed on its own:\n"
            << output;

        const int printed = last_printed(output, "pref score_img", score);
        {
            auto store = PrefStore::open(prefs);
            ASSERT_EQ(store->path(), prefs)
                << "the saves did not open in place: " << log::last_line();
            prefs::install(store.get());
            const int stored = prefs::get_int("score_img");
            // At most one win can have been committed after the last one printed.
            EXPECT_GE(stored, printed);
            EXPECT_LE(stored, printed + 1);
            EXPECT_GE(stored, score);
            if (stored > score) ++rounds_with_wins;
            score = stored;
            // None yet, 1,000 set, 125 paid for the mode, 5 won, 20 paid for the skip.
            const int coins = prefs::get_int("starkey");
            EXPECT_TRUE(coins == 0 || coins == 1000 || coins == 875 || coins == 880 || coins == 860)
                << coins;
            EXPECT_TRUE(prefs::get_int("unlock") == 0 || prefs::get_int("unlock") == 1);
            if (prefs::has_key("key")) {
                const auto list = ArrayPrefs::get_int_array("key");
                ASSERT_EQ(list.size(), 50u);
                EXPECT_EQ(list[0], 1);
            }
            prefs::install(nullptr);
        }
        {
            auto records = HostRecords::open(host);
            ASSERT_EQ(records->path(), host)
                << "the host's file did not open in place: " << log::last_line();
            if (signed_in) {
                EXPECT_TRUE(records->signed_in());
            }
            signed_in = records->signed_in();
            for (const auto& best : records->scores()) {
                // The score is written first, then sent to the leaderboard: a kill between
                // the two loses the sending of the run's last win. So the best is the saved
                // score or one win behind it, unless no win of this run reached the board.
                EXPECT_LE(best.score, score);
                const auto before = boards.find(best.leaderboard);
                const bool unchanged = before != boards.end() && before->second == best.score;
                EXPECT_TRUE(best.score >= score - 1 || unchanged)
                    << best.leaderboard << ": best " << best.score << ", saved " << score;
                boards[best.leaderboard] = best.score;
            }
        }
        for (const auto& e : fs::directory_iterator(folder.path()))
            ASSERT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    }
    // Kills that all landed before the first win would prove little.
    EXPECT_GE(rounds_with_wins, rounds / 4);
    EXPECT_TRUE(signed_in);
    log::set_echo(true);
}

}  // namespace
}  // namespace brimwell
