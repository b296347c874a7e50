// The preference store: a persistent map from text keys to one 32-bit int or one text each,
// kept in an SQLite file. It holds everything the game keeps between runs (coins, unlock lists,
// purchase marks), so every write is on disk before it returns (or, in a batch, when the batch
// ends) and a damaged file never stops the game: it is moved aside and a fresh store begins.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace brimwell {

class PrefStore {
  public:
    // Opens the store kept in `file`, creating the file and its folders when missing. A file that
    // is not a readable preference database (garbage, a truncated header, tables of another
    // shape) is renamed to FILE.corrupt-YYYYMMDDTHHMMSSZ, with its -wal, -shm and -journal
    // companions renamed the same way, one log line naming both paths, and a fresh store begins
    // in `file`. When not even a fresh file can be opened (an unwritable folder) the result is an
    // in-memory store, with a log line. Never throws, never returns null. Costs one integrity
    // check of the file, a few milliseconds for a store of the game's size.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);

    // A store that lives in memory and is lost with the process: tests, and the fallback above.
    static std::unique_ptr<PrefStore> open_in_memory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // True when any value, int or text, is stored under `key`. Reads, like the getters below,
    // are one indexed lookup of a few microseconds and always see the last write.
    bool has_key(std::string_view key);

    // The int stored under `key`; 0 when the key is missing or holds a text.
    int32_t get_int(std::string_view key);

    // Stores `value` under `key`, replacing whatever was there (a text too). The write is
    // committed and synced to disk before this returns, so a killed process keeps it: one
    // fsync, a fraction of a millisecond on a local disk. In a batch, it is committed with the
    // batch instead. False, with a log line, when SQLite refuses the write (disk full,
    // read-only file); the old value then stays.
    bool set_int(std::string_view key, int32_t value);

    // The text stored under `key`; "" when the key is missing or holds an int.
    std::string get_text(std::string_view key);

    // As set_int, for a text value.
    bool set_text(std::string_view key, std::string_view value);

    // Begins a batch: the writes until the matching end_batch() are committed together, with
    // one sync, when the outermost batch ends, so that a change of several keys (the win's coins
    // and unlock lists) reaches the disk whole or not at all. Reads in the batch see its writes;
    // another store on the file sees none of them until the end. Batches nest, and only the
    // outermost commits. When no batch can begin (another program holds the file past the busy
    // wait) the writes are committed one by one as outside a batch, with a log line.
    void begin_batch();

    // Ends the batch begun last; the outermost commits it. False, with a log line, when the
    // commit fails (disk full, an I/O error): the batch's writes are then undone, and the store
    // holds what it held before the batch. True when nothing was left to commit.
    bool end_batch();

    // The file this store keeps; empty for an in-memory store, the fallback one included.
    const std::filesystem::path& path() const { return path_; }

  private:
    PrefStore(sqlite3* db, std::filesystem::path path);
    static std::unique_ptr<PrefStore> copy_into_memory(const std::filesystem::path& file);
    bool prepare_statements();
    bool finish_write(std::string_view key);
    // Commits the open batch, whatever its depth; see end_batch.
    bool commit_batch();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int batch_depth_ = 0;
    bool batch_open_ = false;  // the outermost batch began a transaction that is not yet ended
    std::filesystem::path path_;
};

// Where the game keeps its preferences: $XDG_DATA_HOME/brimwell/prefs.db when that variable
// holds an absolute path, else ~/.local/share/brimwell/prefs.db.
std::filesystem::path default_prefs_path();

}  // namespace brimwell

// The process-wide store that game code reads and writes through static helpers. The program
// installs the store it opened at start; until then (and in tests that install nothing) a
// built-in in-memory store answers. Main thread only, like all of the game's store use.
namespace brimwell::prefs {

// Makes `store` the current store; the caller keeps ownership and must install another (or
// nullptr) before destroying it. nullptr goes back to the built-in in-memory store, which keeps
// its values for the life of the process.
void install(PrefStore* store);

// The current store.
PrefStore& current();

// The store operations on current(), for the game's static helpers.
bool has_key(std::string_view key);
int32_t get_int(std::string_view key);
bool set_int(std::string_view key, int32_t value);
std::string get_text(std::string_view key);
bool set_text(std::string_view key, std::string_view value);

// Holds a batch open on the current store for its scope (see PrefStore::begin_batch): the
// writes of a change that must land whole, such as a win's coins and unlocks.
class Batch {
  public:
    Batch() : store_(current()) { store_.begin_batch(); }
    ~Batch() { store_.end_batch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

  private:
    PrefStore& store_;
};

}  // namespace brimwell::prefs
