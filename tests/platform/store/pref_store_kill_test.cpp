// A store written by a process that is killed at a random moment: every value whose set had
// returned must be there when the next run opens the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "score_img";

// The child: counts up from the stored value, reporting each value on `report` only once its
// set has returned. Runs until killed.
[[noreturn]] void count_until_killed(const fs::path& file, int report) {
    auto store = PrefStore::open(file);
    if (store->path() != file) _exit(3);
    for (int32_t value = store->get_int(kKey) + 1;; ++value) {
        if (!store->set_int(kKey, value)) _exit(4);
        if (write(report, &value, sizeof value) != sizeof value) _exit(5);
    }
}

TEST(PrefStoreKill, LastReportedValueSurvivesSigkill) {
    testing::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path file = folder.path() / "prefs.db";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_us(0, 12000);

    constexpr int kRounds = 30;
    int32_t stored = 0;  // what the last check found in the store
    int rounds_with_reports = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipe_ends[2];
        ASSERT_EQ(pipe(pipe_ends), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_ends[0]);
            count_until_killed(file, pipe_ends[1]);
        }
        close(pipe_ends[1]);
        // Every other round waits for the child's first report before the random delay, so
        // that enough kills land among the writes however slowly a loaded machine starts
        // the child; the rounds between may kill it before it writes at all.
        int32_t reported = stored;
        int32_t value = 0;
        if (round % 2 == 0 && read(pipe_ends[0], &value, sizeof value) == sizeof value)
            reported = value;
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own, status " << status;

        // The write end closed with the child, so this reads to the end of what it reported.
        while (read(pipe_ends[0], &value, sizeof value) == sizeof value)
            reported = value;
        close(pipe_ends[0]);
        if (reported != stored) ++rounds_with_reports;

        auto store = PrefStore::open(file);
        ASSERT_EQ(store->path(), file) << log::last_line();
        stored = store->get_int(kKey);
        // At most one set can have committed unreported: the child reports before its next set.
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);
    }

    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
    }
    // Kills that all landed before the first set would prove nothing.
    EXPECT_GE(rounds_with_reports, kRounds / 2);
}

// A process killed in a batch leaves none of the batch's writes, and every value it had
// committed before the batch.
TEST(PrefStoreKill, BatchCutShortLeavesNoneOfItsWrites) {
    testing::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path file = folder.path() / "prefs.db";
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipe_ends[0]);
        auto store = PrefStore::open(file);
        if (!store->set_int("starkey", 5)) _exit(4);
        store->begin_batch();
        if (!store->set_int("starkey", 10) || !store->set_text("unlock_list", "AQEAAAA=")) _exit(4);
        const int32_t done = 1;
        if (write(pipe_ends[1], &done, sizeof done) != sizeof done) _exit(5);
        pause();
        _exit(6);
    }
    close(pipe_ends[1]);
    int32_t done = 0;
    ASSERT_EQ(read(pipe_ends[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
    close(pipe_ends[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own, status " << status;

    auto store = PrefStore::open(file);
    ASSERT_EQ(store->path(), file) << log::last_line();
    EXPECT_EQ(store->get_int("starkey"), 5);
    EXPECT_FALSE(store->has_key("unlock_list"));
}

}  // namespace
}  // namespace brimwell
