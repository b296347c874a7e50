#include "platform/host/host_records.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/host/host_activity.h"
#include "platform/log/log.h"
#include "platform/store/damaged_file.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

// Created in one transaction: a process killed while the tables are made leaves all of them or
// none, never a file that looks like someone else's database at the next start.
constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS player ("
    "  id INTEGER PRIMARY KEY CHECK (id = 1),"
    "  name TEXT NOT NULL,"
    "  signed_in_at TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS best_score ("
    "  leaderboard TEXT PRIMARY KEY,"
    "  score INTEGER NOT NULL,"
    "  date TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS device ("
    "  id INTEGER PRIMARY KEY CHECK (id = 1),"
    "  device_id TEXT NOT NULL);"
    "COMMIT;";

// Reads both tables with the columns the host uses, so that a database of another shape
// counts as not the host's.
constexpr const char* kPlayerShape = "SELECT id, name, signed_in_at FROM player LIMIT 0;";
constexpr const char* kScoreShape = "SELECT leaderboard, score, date FROM best_score LIMIT 0;";
constexpr const char* kShapeCheck =
    "SELECT id, name, signed_in_at FROM player LIMIT 0;"
    "SELECT leaderboard, score, date FROM best_score LIMIT 0;";

// A prepared statement, finalised on every path.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail("prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int i, const std::string& text) {
        if (sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            fail("bind");
    }
    void bind(int i, std::int32_t value) {
        if (sqlite3_bind_int(stmt_, i, value) != SQLITE_OK) fail("bind");
    }
    // True while a row is there.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail("step");
        return false;
    }
    std::string text(int column) const {
        const unsigned char* t = sqlite3_column_text(stmt_, column);
        return t != nullptr ? reinterpret_cast<const char*>(t) : "";
    }
    std::int32_t integer(int column) const { return sqlite3_column_int(stmt_, column); }

  private:
    [[noreturn]] void fail(const char* what) const {
        throw HostError(std::string("host records: cannot ") + what + ": " + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Why a file could not be made the host's database.
struct OpenError {
    int code = SQLITE_OK;
    std::string text;
    // The file holds something that is not the host's database (rather than being locked or
    // out of reach), so it may be moved aside.
    bool not_ours() const {
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR;
    }
};

bool has_table(sqlite3* db, const char* name) {
    sqlite3_stmt* stmt = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1,
                           &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC) == SQLITE_OK) {
        found = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    return found;
}

// Opens `file` and makes it the host's database; nullptr with `error` set when the file is not
// one (or cannot be opened).
sqlite3* open_database(const fs::path& file, OpenError& error) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto give_up = [&] {
        error.code = rc;
        error.text = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return give_up();
    sqlite3_busy_timeout(db, 2000);
    // Only read until the file is known to be empty or the host's, so that a file that is not
    // is moved aside exactly as it was found.
    int tables = 0;
    rc = sqlite3_exec(
        db, "SELECT count(*) FROM sqlite_master",
        [](void* out, int, char** row, char**) {
            *static_cast<int*>(out) = row[0] != nullptr ? std::atoi(row[0]) : 0;
            return 0;
        },
        &tables, nullptr);
    if (rc != SQLITE_OK) return give_up();
    // A file with tables must be the host's: the tables it has (an earlier version killed
    // between creating them left only the first) with the host's columns, and at least one of
    // them there, so that a database of something else is never written into.
    if (tables > 0) {
        const bool player = has_table(db, "player"), scores = has_table(db, "best_score");
        if (!player && !scores) {
            error.code = SQLITE_NOTADB;
            error.text = "it holds no table of the host's";
            sqlite3_close(db);
            return nullptr;
        }
        if (player) rc = sqlite3_exec(db, kPlayerShape, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && scores)
            rc = sqlite3_exec(db, kScoreShape, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return give_up();
    }
    // WAL with full syncs: a write is on disk before the call returns, so a killed process
    // keeps the sign-in and the scores.
    for (const char* sql : {"PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", kSchema}) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // A file that can only be read keeps its journal mode; it is copied into memory.
        if (rc != SQLITE_OK && rc != SQLITE_READONLY) return give_up();
    }
    return db;
}

// Opens `file` only to read it, the host's tables checked, without the locks and the shared
// memory a folder it may not write cannot hold; nullptr when it cannot be read so.
sqlite3* open_to_read(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, kShapeCheck, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

std::unique_ptr<HostRecords> HostRecords::open(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    OpenError error;
    sqlite3* db = open_database(file, error);
    if (db == nullptr && error.not_ours() && fs::exists(file, ec)) {
        std::string why;
        if (const auto aside = move_damaged_aside(file, why)) {
            log::write("host: " + file.string() + " is not the host's records (" + error.text +
                       "); moved it to " + aside->string() + " and began afresh");
            db = open_database(file, error);
        } else {
            log::write("host: " + file.string() + " is not the host's records (" + error.text +
                       ") and cannot be moved aside (" + why + ")");
        }
    }
    if (db != nullptr && sqlite3_db_readonly(db, "main") != 1)
        return std::unique_ptr<HostRecords>(new HostRecords(db, file));
    if (db == nullptr && fs::exists(file, ec)) db = open_to_read(file);

    // A file that can only be read is read into memory, so the player stays signed in and the
    // scores stay listed; changes then last for this run.
    auto memory = open_in_memory();
    if (db != nullptr) {
        sqlite3_backup* copy = sqlite3_backup_init(memory->db_, "main", db, "main");
        if (copy != nullptr) {
            sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
        }
        sqlite3_close(db);
        log::write("host: " + file.string() +
                   " can only be read; sign-in and scores change for this run only");
    } else {
        log::write("host: cannot open " + file.string() + " (" + error.text +
                   "); sign-in and scores last for this run only");
    }
    return memory;
}

std::unique_ptr<HostRecords> HostRecords::open_in_memory() {
    OpenError error;
    sqlite3* db = open_database(":memory:", error);
    if (db == nullptr)
        throw HostError("host records: cannot open an in-memory database: " + error.text);
    return std::unique_ptr<HostRecords>(new HostRecords(db, {}));
}

HostRecords::~HostRecords() {
    sqlite3_close(db_);
}

bool HostRecords::signed_in() {
    Statement s(db_, "SELECT 1 FROM player WHERE id = 1");
    return s.step();
}

std::string HostRecords::player() {
    Statement s(db_, "SELECT name FROM player WHERE id = 1");
    return s.step() ? s.text(0) : "";
}

void HostRecords::sign_in(const std::string& player) {
    Statement s(db_,
                "INSERT INTO player (id, name, signed_in_at) VALUES (1, ?1, "
                "strftime('%Y-%m-%dT%H:%M:%SZ', 'now')) ON CONFLICT (id) DO NOTHING");
    s.bind(1, player);
    s.step();
}

bool HostRecords::submit(const std::string& leaderboard, std::int32_t score,
                         const std::string& date) {
    Statement s(db_,
                "INSERT INTO best_score (leaderboard, score, date) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (leaderboard) DO UPDATE SET score = excluded.score, "
                "date = excluded.date WHERE excluded.score > best_score.score");
    s.bind(1, leaderboard);
    s.bind(2, score);
    s.bind(3, date);
    s.step();
    return sqlite3_changes(db_) > 0;
}

std::vector<LeaderboardScore> HostRecords::scores() {
    Statement s(db_, "SELECT leaderboard, score, date FROM best_score ORDER BY leaderboard");
    std::vector<LeaderboardScore> out;
    while (s.step())
        out.push_back({s.text(0), s.integer(1), s.text(2)});
    return out;
}

std::string HostRecords::device_id() {
    // A file from before the identifier was kept, opened read-only into memory, lacks the table.
    if (sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS device (id INTEGER PRIMARY KEY CHECK (id = 1),"
                     " device_id TEXT NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw HostError(std::string("host records: cannot keep the device id: ") +
                        sqlite3_errmsg(db_));
    }
    {
        Statement s(db_, "SELECT device_id FROM device WHERE id = 1");
        if (s.step()) return s.text(0);
    }
    // 128 random bits as 32 lowercase hexadecimal digits.
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t word = random();
        for (int shift = 28; shift >= 0; shift -= 4)
            id += kHex[(word >> shift) & 0xf];
    }
    {
        Statement s(
            db_, "INSERT INTO device (id, device_id) VALUES (1, ?1) ON CONFLICT (id) DO NOTHING");
        s.bind(1, id);
        s.step();
    }
    // Another run of the game may have made one first: the kept one is the one.
    Statement s(db_, "SELECT device_id FROM device WHERE id = 1");
    return s.step() ? s.text(0) : id;
}

}  // namespace brimwell
