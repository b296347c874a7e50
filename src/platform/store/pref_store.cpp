#include "platform/store/pref_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

#include "platform/log/log.h"
#include "platform/store/damaged_file.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

// One table, one row per key. The value column has no declared type, so SQLite keeps each value
// exactly as bound: an INTEGER for an int, a TEXT for a text. The row's type is the key's kind.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)";

// Resets a statement when a read or write is done with it, so that no read transaction stays
// open (which would pin an old snapshot and block checkpoints) and no bound text outlives the
// call that bound it.
struct StatementUse {
    sqlite3_stmt* statement;
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// Binds a key or value as text. SQLITE_STATIC is safe: every bound text lives until the step
// that reads it has returned. An empty view may have no data pointer, which SQLite would bind as
// NULL; it is bound as the empty text instead.
void bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                        SQLITE_STATIC, SQLITE_UTF8);
}

enum class Verdict { kOk, kNotOurs, kCannotOpen };

struct Probe {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::kCannotOpen;
    std::string reason;
};

bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Probe fail(sqlite3* db, int rc, std::string reason) {
    if (reason.empty()) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return {nullptr, is_damage(rc) ? Verdict::kNotOurs : Verdict::kCannotOpen, std::move(reason)};
}

Probe not_ours(sqlite3* db, std::string reason) {
    sqlite3_close_v2(db);
    return {nullptr, Verdict::kNotOurs, std::move(reason)};
}

// Runs one statement, collecting every row it returns with each column as text.
int query(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = sqlite3_column_text(statement, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Why the first bytes of `file` cannot start a database, or nullopt when they can. A missing or
// empty file is fine (SQLite makes a new database of it); anything else needs the whole
// 100-byte header, beginning with SQLite's magic text.
std::optional<std::string> header_problem(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    char header[100];
    in.read(header, sizeof header);
    const std::streamsize got = in.gcount();
    if (got == 0) return std::nullopt;
    if (got < static_cast<std::streamsize>(sizeof header)) return "header cut short";
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return "not a database file";
    return std::nullopt;
}

// Opens `file` and decides whether it is a preference store this code can use. Nothing is
// written to the file until it has passed the checks (SQLite's own crash recovery aside), so a
// file that is not ours is moved aside as it was found.
Probe probe(const fs::path& file) {
    // A file that does not even begin like a database is judged before SQLite opens it, so
    // that SQLite never touches it or the -wal and -shm beside it.
    if (auto header = header_problem(file)) return {nullptr, Verdict::kNotOurs, *header};

    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);
    // Closing this connection must not fold away or remove a -wal file that may have to be
    // moved aside with a damaged database.
    int persist_wal = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist_wal);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(db, SQLITE_READONLY, "read-only file");

    std::vector<std::vector<std::string>> rows;
    rc = query(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return fail(db, rc, "");
    if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
        // The check lists every damaged cell; the first few say enough for the log.
        std::string found = rows.empty() || rows[0].empty() ? "no answer" : rows[0][0];
        if (found.size() > 160) found = found.substr(0, 160) + "...";
        return not_ours(db, "integrity check: " + found);
    }

    rows.clear();
    rc = query(db, "SELECT count(*) FROM sqlite_master", rows);
    if (rc != SQLITE_OK) return fail(db, rc, "");
    const bool empty = rows.size() == 1 && rows[0][0] == "0";
    if (!empty) {
        // A database of another shape (another program's file, an old layout) is not read as
        // preferences: guessing at its columns could hand the game wrong values.
        rows.clear();
        rc = query(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", rows);
        if (rc != SQLITE_OK) return fail(db, rc, "");
        const std::vector<std::vector<std::string>> expected = {{"key", "1"}, {"value", "0"}};
        if (rows.empty()) return not_ours(db, "no prefs table");
        if (rows != expected) return not_ours(db, "prefs table of another shape");
    }

    // WAL with a full sync on every commit: each set is one append and one fsync, and a killed
    // process or a power cut leaves the last committed value readable.
    rows.clear();
    rc = query(db, "PRAGMA journal_mode=WAL", rows);
    if (rc != SQLITE_OK) return fail(db, rc, "");
    if (rows.empty() || rows[0][0] != "wal") {
        // Some file systems cannot share the WAL index; the rollback journal with full syncs
        // keeps the same guarantee at a higher cost per write.
        log::write("Preference store " + file.string() + " runs without WAL (journal mode " +
                   (rows.empty() ? std::string("unknown") : rows[0][0]) + ")");
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "");
    persist_wal = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist_wal);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {db, Verdict::kOk, ""};
}

fs::path home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return fs::path(".");
}

}  // namespace

PrefStore::PrefStore(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

PrefStore::~PrefStore() {
    // A batch still open when the store closes is committed, not dropped with the connection.
    commit_batch();
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

bool PrefStore::prepare_statements() {
    if (!db_) return false;
    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    return sqlite3_prepare_v3(db_, kSelect, -1, flags, &select_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, kUpsert, -1, flags, &upsert_, nullptr) == SQLITE_OK;
}

std::unique_ptr<PrefStore> PrefStore::open_in_memory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    }
    std::unique_ptr<PrefStore> store(new PrefStore(db, {}));
    if (!store->prepare_statements()) {
        // Only when SQLite has no memory left; the store then reads defaults and refuses
        // writes rather than leave the game without a store.
        log::write("Preference store: cannot create an in-memory store");
    }
    return store;
}

namespace {

// A memory database holding a copy of a preference store that can only be read, or nullptr
// when the file cannot be read or is not one of our stores.
sqlite3* copy_to_memory(const fs::path& file) {
    sqlite3* src = nullptr;
    if (sqlite3_open_v2(file.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(src);
        return nullptr;
    }
    sqlite3* mem = nullptr;
    bool ok = sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(mem, "main", src, "main");
        ok = b != nullptr && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        if (b != nullptr) ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    sqlite3_close_v2(src);
    if (ok) {
        // Only a table of our shape counts.
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(mem, "SELECT key, value FROM prefs LIMIT 1", -1, &st, nullptr) ==
             SQLITE_OK;
        sqlite3_finalize(st);
    }
    if (!ok) {
        sqlite3_close_v2(mem);
        return nullptr;
    }
    return mem;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::copy_into_memory(const std::filesystem::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
    sqlite3* mem = copy_to_memory(file);
    if (mem == nullptr) return nullptr;
    std::unique_ptr<PrefStore> store(new PrefStore(mem, {}));
    if (!store->prepare_statements()) return nullptr;
    return store;
}

std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& file) {
    try {
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        Probe found = probe(file);
        if (found.verdict == Verdict::kNotOurs) {
            const std::string reason = found.reason;
            std::string error;
            const auto aside = move_damaged_aside(file, error);
            if (!aside) {
                log::write("Preference store " + file.string() + " is not a readable database (" +
                           reason + ") and cannot be moved aside (" + error +
                           "); keeping preferences in memory for this run");
                return open_in_memory();
            }
            found = probe(file);
            if (found.verdict == Verdict::kOk) {
                log::write("Preference store " + file.string() + " is not a readable database (" +
                           reason + "); moved it to " + aside->string() +
                           " and started a fresh store");
            }
        }
        if (found.verdict == Verdict::kOk) {
            std::unique_ptr<PrefStore> store(new PrefStore(found.db, file));
            if (store->prepare_statements()) return store;
            found.reason = sqlite3_errmsg(found.db);
        }
        // A store that cannot be written (a read-only file or folder) still holds the
        // player's progress: read it into memory, so that the game shows it, and keep this
        // run's changes there.
        if (auto copy = copy_into_memory(file)) {
            log::write("Preference store cannot open " + file.string() + " for writing (" +
                       found.reason + "); read it into memory, this run's changes stay there");
            return copy;
        }
        log::write("Preference store cannot open " + file.string() + " (" + found.reason +
                   "); keeping preferences in memory for this run");
    } catch (const std::exception& e) {
        log::write("Preference store cannot open " + file.string() + " (" + e.what() +
                   "); keeping preferences in memory for this run");
    }
    return open_in_memory();
}

bool PrefStore::has_key(std::string_view key) {
    if (!select_) return false;
    StatementUse use{select_};
    bind_text(select_, 1, key);
    return sqlite3_step(select_) == SQLITE_ROW;
}

int32_t PrefStore::get_int(std::string_view key) {
    if (!select_) return 0;
    StatementUse use{select_};
    bind_text(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return 0;
    if (sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return 0;
    // Another program may have stored a wider integer; it is not one of the game's ints.
    const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

std::string PrefStore::get_text(std::string_view key) {
    if (!select_) return {};
    StatementUse use{select_};
    bind_text(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return {};
    if (sqlite3_column_type(select_, 0) != SQLITE_TEXT) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
}

bool PrefStore::set_int(std::string_view key, int32_t value) {
    if (!upsert_) return false;
    StatementUse use{upsert_};
    bind_text(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, value);
    return finish_write(key);
}

bool PrefStore::set_text(std::string_view key, std::string_view value) {
    if (!upsert_) return false;
    StatementUse use{upsert_};
    bind_text(upsert_, 1, key);
    bind_text(upsert_, 2, value);
    return finish_write(key);
}

// Runs the bound upsert. In autocommit mode the step is the whole transaction: when it returns
// DONE the value is committed and synced. In a batch it is committed with the batch.
bool PrefStore::finish_write(std::string_view key) {
    if (sqlite3_step(upsert_) == SQLITE_DONE) return true;
    log::write("Preference store refused to store " + std::string(key) + ": " +
               sqlite3_errmsg(db_));
    return false;
}

void PrefStore::begin_batch() {
    if (batch_depth_++ > 0 || !db_) return;
    // IMMEDIATE takes the write lock now, so no write in the batch can fail for want of it.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    batch_open_ = rc == SQLITE_OK;
    if (!batch_open_) {
        log::write("Preference store cannot begin a batch (" + std::string(sqlite3_errmsg(db_)) +
                   "); its writes are committed one by one");
    }
}

bool PrefStore::end_batch() {
    if (batch_depth_ == 0 || --batch_depth_ > 0) return true;
    return commit_batch();
}

bool PrefStore::commit_batch() {
    batch_depth_ = 0;
    if (!batch_open_) return true;
    batch_open_ = false;
    if (sqlite3_get_autocommit(db_) != 0) {
        // A refused write (disk full, an I/O error) made SQLite roll the batch back; the write
        // logged its refusal, and whatever followed it was committed on its own.
        log::write("Preference store lost a batch of writes to a refused write");
        return false;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    log::write("Preference store cannot commit a batch of writes (" +
               std::string(sqlite3_errmsg(db_)) + "); they are undone");
    // SQLite may have rolled the transaction back itself; otherwise it is rolled back here.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::filesystem::path default_prefs_path() {
    // Relative XDG paths are to be ignored: they would follow the working directory.
    if (const char* data_home = std::getenv("XDG_DATA_HOME");
        data_home && *data_home && fs::path(data_home).is_absolute()) {
        return fs::path(data_home) / "brimwell" / "prefs.db";
    }
    return home_folder() / ".local" / "share" / "brimwell" / "prefs.db";
}

namespace prefs {
namespace {

std::atomic<PrefStore*> installed{nullptr};

PrefStore& built_in() {
    static const std::unique_ptr<PrefStore> store = PrefStore::open_in_memory();
    return *store;
}

}  // namespace

void install(PrefStore* store) {
    installed.store(store);
}

PrefStore& current() {
    PrefStore* store = installed.load();
    return store ? *store : built_in();
}

bool has_key(std::string_view key) {
    return current().has_key(key);
}
int32_t get_int(std::string_view key) {
    return current().get_int(key);
}
bool set_int(std::string_view key, int32_t value) {
    return current().set_int(key, value);
}
std::string get_text(std::string_view key) {
    return current().get_text(key);
}
bool set_text(std::string_view key, std::string_view value) {
    return current().set_text(key, value);
}

}  // namespace prefs
}  // namespace brimwell
