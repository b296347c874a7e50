/*
 * Runs the integer and text store against memory and against real files, from plain reads and
 * writes to batches, read-only files and damaged ones. Tests that need a file share a fixture that
 * owns a temporary folder, and they reopen a store by destroying the first one so that the second
 * sees what reached the disk. The store's path tells the outcome of an open: the requested file
 * when it is used in place, empty when the store lives in memory. Damaged files go through one
 * parameterised test, fed by a table of functions that each write one kind of damage. The last
 * tests cover the default location and the process-wide helpers, and undo the global state they
 * change.
 */
#include "platform/store/pref_store.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <cstdlib>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "platform/log/log.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives the same empty string as an empty file, so callers to whom
// the difference matters check that it exists first.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The folder must already exist, since an output stream creates only the file. The length comes
// from the string, so zero bytes are written like others.
void write_file(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on `file` through a plain SQLite connection, as another program would.
void run_sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // One call runs all the statements in the string, which lets a caller create a table and fill
    // it together.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PrefStoreFile : public ::testing::Test {
  protected:
    // Only names the path. Nothing exists there until a store or a helper creates it.
    fs::path file() const { return folder.path() / "prefs.db"; }

    // GoogleTest builds a new fixture for each test, so no file carries over. Stores held in a
    // test's local variables are closed before this member removes the folder.
    testing::TempFolder folder;
};

TEST(PrefStore, KeyHoldsOneKindAndSettingTheOtherReplacesIt) {
    auto store = PrefStore::open_in_memory();
    EXPECT_TRUE(store->path().empty());
    EXPECT_FALSE(store->has_key("starkey"));
    // A missing key reads as 0 or an empty text, just as a key of the other kind does, so has_key
    // is needed to tell a stored default from nothing.
    EXPECT_EQ(store->get_int("starkey"), 0);
    EXPECT_EQ(store->get_text("starkey"), "");

    ASSERT_TRUE(store->set_int("starkey", 125));
    EXPECT_TRUE(store->has_key("starkey"));
    EXPECT_EQ(store->get_int("starkey"), 125);
    // The stored 125 is not converted to "125": the getter of the other kind returns its own
    // default.
    EXPECT_EQ(store->get_text("starkey"), "");

    ASSERT_TRUE(store->set_text("starkey", "english"));
    EXPECT_EQ(store->get_int("starkey"), 0);
    EXPECT_EQ(store->get_text("starkey"), "english");

    ASSERT_TRUE(store->set_int("starkey", -7));
    EXPECT_EQ(store->get_int("starkey"), -7);
    EXPECT_EQ(store->get_text("starkey"), "");

    // An empty text is a stored value, not a missing key.
    ASSERT_TRUE(store->set_text("language_select", ""));
    EXPECT_TRUE(store->has_key("language_select"));
    EXPECT_EQ(store->get_text("language_select"), "");
}

// Values at the edges of what the game stores, under keys that would break SQL built by
// splicing text. Each is written, the store reopened, and read back.
TEST_F(PrefStoreFile, ValuesSurviveReopenExactly) {
    // Both ends of the int32_t range catch a value narrowed or changed in sign on its way through
    // the file, and the empty string counts as a key like the others.
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"starkey", 0},
        {"Total_money", std::numeric_limits<int32_t>::max()},
        {"Total_gem", std::numeric_limits<int32_t>::min()},
        {"it's", -1},
        {"'); DROP TABLE prefs; --", 42},
        {"", 7},
    };
    // Texts with a zero byte are built with an explicit length, as the literal alone would end at
    // that byte. "key\0tail" is 3 + 1 + 4 = 8 bytes; if keys were cut at the zero, it would become
    // "key" and the last row would overwrite its value.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"language_select", "japenese"},
        {"utf8", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"},
        {"nul inside", std::string("a\0b", 3)},
        {std::string("key\0tail", 8), "only this key"},
        {"key", "not the key above"},
    };
    {
        // The block closes this store before the next one opens the file, so the values below come
        // from disk and not from a live connection.
        auto store = PrefStore::open(file());
        ASSERT_EQ(store->path(), file());
        // All rows are written before one is read back, so two keys that collided would show up as
        // a wrong value.
        for (const auto& [key, value] : ints)
            ASSERT_TRUE(store->set_int(key, value)) << key;
        for (const auto& [key, value] : texts)
            ASSERT_TRUE(store->set_text(key, value)) << key;
    }
    auto store = PrefStore::open(file());
    ASSERT_EQ(store->path(), file());
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store->get_int(key), value) << key;
    for (const auto& [key, value] : texts)
        EXPECT_EQ(store->get_text(key), value) << key;
    EXPECT_FALSE(store->has_key("never written"));
}

// A read must not keep a snapshot open: a second store on the same file (another process, in
// effect) sees every write of the first as soon as the set has returned.
TEST_F(PrefStoreFile, AnotherStoreOnTheFileSeesEachWrite) {
    auto writer = PrefStore::open(file());
    auto reader = PrefStore::open(file());
    ASSERT_EQ(reader->path(), file());
    // Reading before the first write matters: had this read left its snapshot open, the loop below
    // would still get 0 after the writer stored 5.
    EXPECT_EQ(reader->get_int("starkey"), 0);
    for (int32_t coins : {5, 10, 130}) {
        ASSERT_TRUE(writer->set_int("starkey", coins));
        EXPECT_EQ(reader->get_int("starkey"), coins);
    }
    // The roles swap here, which shows that the earlier reads left no lock in the way of a write.
    ASSERT_TRUE(reader->set_text("language_select", "german"));
    EXPECT_EQ(writer->get_text("language_select"), "german");
}

// A batch's writes reach another store on the file together, when the outermost batch ends;
// the writing store reads them at once. A store closed in a batch commits it.
TEST_F(PrefStoreFile, BatchLandsWholeWhenTheOutermostEnds) {
    auto writer = PrefStore::open(file());
    auto reader = PrefStore::open(file());
    ASSERT_EQ(reader->path(), file());
    // Committed outside a batch, so the other store has a definite old value, 5, to keep seeing
    // while the batch is open.
    ASSERT_TRUE(writer->set_int("starkey", 5));

    writer->begin_batch();
    ASSERT_TRUE(writer->set_int("starkey", 10));
    writer->begin_batch();
    ASSERT_TRUE(writer->set_text("unlock_list", "AQEAAAA="));
    EXPECT_TRUE(writer->end_batch());  // the inner end commits nothing
    EXPECT_EQ(writer->get_int("starkey"), 10);
    EXPECT_EQ(writer->get_text("unlock_list"), "AQEAAAA=");
    EXPECT_EQ(reader->get_int("starkey"), 5);
    EXPECT_FALSE(reader->has_key("unlock_list"));
    // Two begins need two ends: the depth goes 1, 2, back to 1 at the inner end, and reaches 0
    // here, where both writes become visible to the reader.
    EXPECT_TRUE(writer->end_batch());
    EXPECT_EQ(reader->get_int("starkey"), 10);
    EXPECT_EQ(reader->get_text("unlock_list"), "AQEAAAA=");
    EXPECT_TRUE(writer->end_batch());  // an end without a batch is harmless

    // The game's scoped batch, on the installed store.
    prefs::install(writer.get());
    {
        // The batch ends with its scope, so the key is still hidden from the reader inside the
        // braces and visible after them.
        prefs::Batch batch;
        ASSERT_TRUE(prefs::set_int("score_img", 3));
        EXPECT_FALSE(reader->has_key("score_img"));
    }
    // The helpers were given a raw pointer while the test keeps ownership, so it is withdrawn
    // before the writer is destroyed below.
    prefs::install(nullptr);
    EXPECT_EQ(reader->get_int("score_img"), 3);

    writer->begin_batch();
    ASSERT_TRUE(writer->set_int("Total_gem", 7));
    // Destroying the store with its batch still open commits the write, unlike a killed process,
    // whose open batch is lost.
    writer.reset();
    EXPECT_EQ(reader->get_int("Total_gem"), 7);
}

TEST_F(PrefStoreFile, CreatesMissingFolders) {
    const fs::path nested = folder.path() / "share" / "brimwell" / "prefs.db";
    auto store = PrefStore::open(nested);
    // A matching path rules out the memory fallback, under which the write below would succeed
    // without creating anything.
    EXPECT_EQ(store->path(), nested);
    ASSERT_TRUE(store->set_int("unlock", 1));
    EXPECT_TRUE(fs::exists(nested));
}

// A folder that cannot be created (here a plain file stands where the folder should be, which
// stops root too) leaves the game on a memory store, with a line naming the file.
TEST_F(PrefStoreFile, UnopenableFileFallsBackToMemory) {
    write_file(folder.path() / "share", "not a folder");
    const fs::path wanted = folder.path() / "share" / "prefs.db";
    auto store = PrefStore::open(wanted);
    EXPECT_TRUE(store->path().empty());
    EXPECT_NE(log::last_line().find(wanted.string()), std::string::npos) << log::last_line();
    ASSERT_TRUE(store->set_int("starkey", 5));
    EXPECT_EQ(store->get_int("starkey"), 5);
    // The file blocking the way must not be replaced or removed to make room for the folder.
    EXPECT_EQ(read_file(folder.path() / "share"), "not a folder");
}

// A store the game may read but not write (an immutable file) keeps showing the player's
// progress: it is read into memory and the file stays as it was.
TEST_F(PrefStoreFile, ReadOnlyStoreIsReadIntoMemory) {
    const fs::path file = folder.path() / "prefs.db";
    {
        auto store = PrefStore::open(file);
        ASSERT_TRUE(store->set_int("starkey", 45));
        ASSERT_TRUE(store->set_text("key", "AQEAAAA="));
    }
    // The immutable flag stops root as well, which permission bits would not. Setting it needs
    // privileges and a filesystem that supports it, so the test is skipped where the command
    // fails.
    const std::string lock = "chattr +i '" + file.string() + "' 2>/dev/null";
    if (std::system(lock.c_str()) != 0) GTEST_SKIP() << "chattr is not available here";
    // Clears the flag on each way out of the test, a failed ASSERT included. As a local it is
    // destroyed before the fixture's folder, whose removal could not delete an immutable file.
    struct Unlock {
        fs::path f;
        ~Unlock() { std::system(("chattr -i '" + f.string() + "'").c_str()); }
    } unlock{file};
    const std::string before = read_file(file);

    auto store = PrefStore::open(file);
    EXPECT_TRUE(store->path().empty());
    EXPECT_NE(log::last_line().find("read it into memory"), std::string::npos) << log::last_line();
    EXPECT_EQ(store->get_int("starkey"), 45);
    EXPECT_EQ(store->get_text("key"), "AQEAAAA=");
    // Writes still succeed, but they go to the memory copy; the byte comparison below shows that
    // the file did not take them.
    EXPECT_TRUE(store->set_int("starkey", 50));
    EXPECT_EQ(store->get_int("starkey"), 50);
    EXPECT_EQ(read_file(file), before);
}

// Files that are usable as they are: opened in place, nothing moved aside.
TEST_F(PrefStoreFile, EmptyFilesAreAdoptedInPlace) {
    // Setting user_version makes SQLite write a valid header without creating a table, so the
    // second case is a file with content but nothing stored in it.
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> cases = {
        {"zero-length file", [](const fs::path& f) { write_file(f, ""); }},
        {"database without tables", [](const fs::path& f) { run_sql(f, "PRAGMA user_version=3"); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Each case starts without the previous one's file; on the first pass there is none, and
        // removing a missing file is not an error.
        fs::remove(file());
        make(file());
        auto store = PrefStore::open(file());
        EXPECT_EQ(store->path(), file());
        // A successful write shows that the table was created in the adopted file, not merely that
        // the file could be opened.
        ASSERT_TRUE(store->set_int("score_img", 3));
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
        }
    }
}

struct DamagedFile {
    // Also becomes the end of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    // Writes the damaged store into the file (and possibly companions beside it).
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the type. Failures then print the name instead of the object's raw bytes.
void PrintTo(const DamagedFile& damaged, std::ostream* out) {
    *out << damaged.name;
}

// The bytes of a real store holding 200 keys, written at `scratch`.
std::string sample_database(const fs::path& scratch) {
    {
        auto store = PrefStore::open(scratch);
        for (int i = 0; i < 200; ++i)
            store->set_int("key" + std::to_string(i), i);
    }
    // Read after the block has closed the store. The scratch file stays in the test's folder, but
    // its ".sample" ending does not match the pattern for files moved aside.
    return read_file(scratch);
}

class PrefStoreDamaged : public PrefStoreFile, public ::testing::WithParamInterface<DamagedFile> {};

// Records the damaged files' bytes, opens the store, finds the renamed file by its pattern and
// compares the bytes, then checks that the new store works and survives a reopen.
TEST_P(PrefStoreDamaged, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(file());
    std::vector<std::pair<std::string, std::string>> originals;  // suffix, bytes
    // The main file comes first, so it is entry 0 below. Companions are recorded only where the
    // case made them, and each is expected to keep its suffix after the new name.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path original = file().string() + suffix;
        if (fs::exists(original)) originals.emplace_back(suffix, read_file(original));
    }
    ASSERT_FALSE(originals.empty());
    ASSERT_EQ(originals[0].first, "");
    // Taken in whole seconds, like the stamp in the file name, so an open that finishes within one
    // second still satisfies both bounds.
    const std::time_t before = std::time(nullptr);

    auto store = PrefStore::open(file());
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(store->path(), file());

    // The whole name has to match, so a companion, whose name goes on with "-wal" or "-shm" after
    // the Z, is not counted as a second file moved aside.
    const std::regex aside_name(R"(prefs\.db\.corrupt-(\d{8}T\d{6}Z))");
    std::optional<fs::path> aside;
    std::string stamp;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, aside_name)) {
            EXPECT_FALSE(aside) << "two files moved aside";
            aside = entry.path();
            stamp = match[1];
        }
    }
    ASSERT_TRUE(aside) << "nothing moved aside";

    // The stamp is UTC: read back as UTC it falls within the open.
    std::tm tm{};
    ASSERT_NE(strptime(stamp.c_str(), "%Y%m%dT%H%M%SZ", &tm), nullptr);
    // mktime would read the fields as local time and shift the result by the zone's offset, out of
    // the window on a machine not set to UTC.
    const std::time_t stamped = timegm(&tm);
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, after);

    for (const auto& [suffix, bytes] : originals) {
        const fs::path moved = aside->string() + suffix;
        // Compared inside EXPECT_TRUE so that a mismatch prints the path rather than thousands of
        // binary bytes.
        EXPECT_TRUE(read_file(moved) == bytes) << moved << " is not the file as it was";
    }
    // One log line has to name both the original and the new place, so that a player's old data
    // can be found again.
    const std::string line = log::last_line();
    EXPECT_NE(line.find(file().string()), std::string::npos) << line;
    EXPECT_NE(line.find(aside->string()), std::string::npos) << line;

    ASSERT_TRUE(store->set_int("starkey", 25));
    ASSERT_TRUE(store->set_text("language_select", "france"));
    // Closes the fresh store first, so that the reopen goes through the same damage checks with a
    // file the store itself wrote.
    store.reset();
    auto reopened = PrefStore::open(file());
    EXPECT_EQ(reopened->get_int("starkey"), 25);
    EXPECT_EQ(reopened->get_text("language_select"), "france");
    std::size_t asides = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (std::regex_match(entry.path().filename().string(), aside_name)) ++asides;
    }
    EXPECT_EQ(asides, 1u) << "the fresh store was moved aside again";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefStoreDamaged,
    ::testing::Values(
        DamagedFile{"garbage",
                    [](const fs::path& f) {
                        std::string bytes;
                        // A fixed formula gives the same bytes on each run, starting 13, 151, 38,
                        // which is not the text that opens an SQLite file.
                        for (int i = 0; i < 5000; ++i)
                            bytes += char((i * 7919 + 13) % 251);
                        write_file(f, bytes);
                    }},
        DamagedFile{"garbage_with_companions",
                    [](const fs::path& f) {
                        write_file(f, std::string(4096, '\x5a'));
                        write_file(f.string() + "-wal", "wal bytes of the damaged store");
                        write_file(f.string() + "-shm", std::string(32768, '\x01'));
                    }},
        DamagedFile{"truncated_header",
                    [](const fs::path& f) {
                        // SQLite's header is 100 bytes long, so 40 bytes keep the identifying text
                        // at its start and lose the rest.
                        write_file(f, sample_database(f.string() + ".sample").substr(0, 40));
                    }},
        DamagedFile{"header_then_garbage",
                    [](const fs::path& f) {
                        std::string bytes = sample_database(f.string() + ".sample");
                        // The first 16 bytes hold SQLite's identifying text and stay, so the file
                        // passes for a database until the fields after them are read.
                        for (std::size_t i = 16; i < bytes.size(); ++i)
                            bytes[i] = char(i * 31);
                        write_file(f, bytes);
                    }},
        DamagedFile{"truncated_pages",
                    [](const fs::path& f) {
                        const std::string bytes = sample_database(f.string() + ".sample");
                        // Cuts inside a page while the header still describes the full size: 16384
                        // bytes would become 8292, which is 100 bytes into a page of 4096.
                        write_file(f, bytes.substr(0, bytes.size() / 2 + 100));
                    }},
        DamagedFile{"prefs_table_of_another_shape",
                    [](const fs::path& f) {
                        // A sound SQLite file whose prefs table has other columns: a check of the
                        // file's integrity alone would accept it.
                        run_sql(f,
                                "CREATE TABLE prefs(name TEXT, amount INTEGER, extra);"
                                "INSERT INTO prefs VALUES('starkey', 5, NULL);");
                    }},
        DamagedFile{"another_programs_database",
                    [](const fs::path& f) {
                        // Unlike the database without tables, which is adopted in place, this one
                        // holds someone else's table and is moved aside whole.
                        run_sql(f, "CREATE TABLE scores(player TEXT, points INTEGER);");
                    }}),
    [](const ::testing::TestParamInfo<DamagedFile>& row) { return row.param.name; });

TEST(PrefStore, DefaultPathFollowsXdgDataHome) {
    struct Case {
        const char* data_home;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, and the path then comes from HOME.
    const Case cases[] = {
        {"/srv/data", "/home/ada", "/srv/data/brimwell/prefs.db"},
        {nullptr, "/home/ada", "/home/ada/.local/share/brimwell/prefs.db"},
        {"", "/home/ada", "/home/ada/.local/share/brimwell/prefs.db"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/brimwell/prefs.db"},
    };
    const char* saved_data_home = std::getenv("XDG_DATA_HOME");
    const char* saved_home = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate the pointers getenv returned. The optional
    // keeps an unset variable apart from an empty one.
    const std::optional<std::string> old_data_home =
        saved_data_home ? std::optional<std::string>(saved_data_home) : std::nullopt;
    const std::optional<std::string> old_home =
        saved_home ? std::optional<std::string>(saved_home) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data_home ? c.data_home : "(unset)");
        if (c.data_home) {
            setenv("XDG_DATA_HOME", c.data_home, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", c.home, 1);
        EXPECT_EQ(default_prefs_path(), fs::path(c.expected));
    }
    // Later tests in this process share the environment. The loop uses EXPECT, which does not
    // return on a mismatch, so the restore is still reached.
    if (old_data_home) {
        setenv("XDG_DATA_HOME", old_data_home->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    if (old_home) {
        setenv("HOME", old_home->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

TEST(PrefStore, GameHelpersUseTheInstalledStore) {
    auto store = PrefStore::open_in_memory();
    prefs::install(store.get());
    EXPECT_EQ(&prefs::current(), store.get());
    ASSERT_TRUE(prefs::set_int("unlock1", 1));
    ASSERT_TRUE(prefs::set_text("language_select", "italian"));
    // Written through the helper and read from the object, which shows that the helpers add no
    // separate copy in between.
    EXPECT_EQ(store->get_int("unlock1"), 1);
    EXPECT_EQ(prefs::get_text("language_select"), "italian");
    EXPECT_TRUE(prefs::has_key("unlock1"));
    EXPECT_EQ(prefs::get_int("unlock1"), 1);

    // Installing null switches the helpers to a built-in store instead of leaving them without
    // one, and drops the pointer before the local store is destroyed.
    prefs::install(nullptr);
    EXPECT_NE(&prefs::current(), store.get());
    EXPECT_FALSE(prefs::has_key("unlock1"));
    ASSERT_TRUE(prefs::set_int("built-in only", 9));
    EXPECT_EQ(prefs::get_int("built-in only"), 9);
    EXPECT_FALSE(store->has_key("built-in only"));
}

}  // namespace
}  // namespace brimwell
