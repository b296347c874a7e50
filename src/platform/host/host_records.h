// The desktop host's own file: whether the local player has signed in, the best score kept
// for each leaderboard, and the device identifier the ad service is told. One SQLite file
// beside the preference store, apart from the game's keys; every write is on disk before it
// returns, as with the preference store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace brimwell {

// One leaderboard as the host keeps it.
struct LeaderboardScore {
    std::string leaderboard;
    std::int32_t score = 0;
    std::string date;  // the day the best score was reached, "YYYY-MM-DD" (UTC)
};

class HostRecords {
  public:
    // Opens (or creates, with its folders) the host's file. A file that is not the host's
    // database is renamed to FILE.corrupt-YYYYMMDDTHHMMSSZ with a log line, and a fresh one
    // begins; when no file can be opened at all, the records live in memory for this run, with
    // a log line. Never throws, never returns null.
    static std::unique_ptr<HostRecords> open(const std::filesystem::path& file);
    // Records that last for this run (tests, and the fallback above). Throws HostError only
    // when SQLite cannot make even an in-memory database.
    static std::unique_ptr<HostRecords> open_in_memory();

    ~HostRecords();
    HostRecords(const HostRecords&) = delete;
    HostRecords& operator=(const HostRecords&) = delete;

    // The following throw HostError when SQLite refuses the read or write.

    bool signed_in();
    // The signed-in player's name ("" when nobody is signed in).
    std::string player();
    // Signs `player` in, remembered across runs (signing in again keeps the first name).
    void sign_in(const std::string& player);

    // Keeps `score` for `leaderboard`, dated `date`, when it is above the score kept there (or
    // none is). True when it became the kept score.
    bool submit(const std::string& leaderboard, std::int32_t score, const std::string& date);
    // Every leaderboard's kept score, by leaderboard name.
    std::vector<LeaderboardScore> scores();

    // This install's device identifier: 32 random hexadecimal digits made on the first call
    // and kept from then on. Apart from the game's preference keys, as the phone's identifier is.
    std::string device_id();

    // The file; empty when the records live in memory.
    const std::filesystem::path& path() const { return path_; }

  private:
    HostRecords(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace brimwell
