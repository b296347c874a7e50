// The device details the ad engine sends, on the desktop: an identifier made once and kept in
// the host's own file, the version, the kernel, the product name, the language of the locale,
// and the reading that stops at the first detail it cannot read.
#include "platform/host/device_details.h"

#include <sqlite3.h>
#include <sys/utsname.h>

#include <map>
#include <regex>

#include "host_test_support.h"
#include "platform/host/host_records.h"

namespace brimwell {
namespace {

using DeviceDetailsTest = host_testing::HostTest;

// An environment of the test's own, so that the process's locale does not matter.
std::function<const char*(const char*)> env_of(std::map<std::string, std::string> values) {
    auto held = std::make_shared<std::map<std::string, std::string>>(std::move(values));
    return [held](const char* name) -> const char* {
        const auto it = held->find(name);
        return it != held->end() ? it->second.c_str() : nullptr;
    };
}

TEST_F(DeviceDetailsTest, IdentifierIsMadeOnceAndKeptInTheHostsFile) {
    std::string first;
    {
        const auto records = HostRecords::open(file);
        first = records->device_id();
        EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
        EXPECT_EQ(records->device_id(), first);
    }
    EXPECT_EQ(HostRecords::open(file)->device_id(), first) << "not kept across runs";
    EXPECT_NE(HostRecords::open(dir / "other.host.db")->device_id(), first);
}

// A host file written before the identifier was kept is still the host's: it keeps its
// sign-in and gains an identifier.
TEST_F(DeviceDetailsTest, OlderHostFileGainsAnIdentifier) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE player (id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT "
                           "NOT NULL, signed_in_at TEXT NOT NULL);"
                           "CREATE TABLE best_score (leaderboard TEXT PRIMARY KEY, score INTEGER "
                           "NOT NULL, date TEXT NOT NULL);"
                           "INSERT INTO player VALUES (1, 'Ada', '2026-01-01T00:00:00Z');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto records = HostRecords::open(file);
    EXPECT_EQ(records->player(), "Ada");
    EXPECT_EQ(records->device_id().size(), 32u);
    EXPECT_EQ(records->path(), file) << "the file was taken for another's";
}

TEST_F(DeviceDetailsTest, ReadsEveryDetailInOrder) {
    const auto records = HostRecords::open(file);
    write(dir / "product_name", "  Stand Top 5000\n");
    host::DeviceSources sources;
    sources.records = records.get();
    sources.version = "0.1.0";
    sources.product_name = dir / "product_name";
    sources.environment = env_of({{"LANG", "fr_FR.UTF-8"}});
    const host::DeviceDetails d = host::read_device_details(sources);
    EXPECT_EQ(d.deviceId, records->device_id());
    EXPECT_EQ(d.versionName, "0.1.0");
    utsname os{};
    ASSERT_EQ(uname(&os), 0);
    EXPECT_EQ(d.osVersion, std::string(os.sysname) + " " + os.release);
    EXPECT_EQ(d.model, "Stand Top 5000");
    EXPECT_EQ(d.appname, "Brimwell");
    EXPECT_EQ(d.language, "French");
}

TEST_F(DeviceDetailsTest, ModelIsDesktopWithoutAProductName) {
    const auto records = HostRecords::open(file);
    write(dir / "empty", "\n");
    write(dir / "placeholder", "To Be Filled By O.E.M.\n");
    for (const char* name : {"missing", "empty", "placeholder"}) {
        host::DeviceSources sources;
        sources.records = records.get();
        sources.version = "0.1.0";
        sources.product_name = dir / name;
        sources.environment = env_of({});
        const host::DeviceDetails d = host::read_device_details(sources);
        EXPECT_EQ(d.model, "Desktop") << name;
        // The product name is not a failure: the reading goes on.
        EXPECT_EQ(d.appname, "Brimwell") << name;
    }
}

// The first detail that cannot be read ends the reading: it and every later one stay empty.
TEST_F(DeviceDetailsTest, ReadingStopsAtTheFirstDetailItCannotRead) {
    const auto records = HostRecords::open(file);
    host::DeviceSources no_version;
    no_version.records = records.get();
    no_version.environment = env_of({{"LANG", "en_GB.UTF-8"}});
    const host::DeviceDetails a = host::read_device_details(no_version);
    EXPECT_EQ(a.deviceId + a.versionName + a.osVersion + a.model + a.appname + a.language, "");

    // The identifier comes after the version, the language, the system and the model.
    host::DeviceSources no_records = no_version;
    no_records.records = nullptr;
    no_records.version = "0.1.0";
    const host::DeviceDetails b = host::read_device_details(no_records);
    EXPECT_EQ(b.versionName, "0.1.0");
    EXPECT_EQ(b.language, "English");
    EXPECT_FALSE(b.osVersion.empty());
    EXPECT_FALSE(b.model.empty());
    EXPECT_EQ(b.deviceId + b.appname, "");

    // A locale that names no language is the platform's "Unknown", not a failure.
    host::DeviceSources c_locale = no_version;
    c_locale.version = "0.1.0";
    c_locale.environment = env_of({{"LANG", "C.UTF-8"}});
    const host::DeviceDetails c = host::read_device_details(c_locale);
    EXPECT_EQ(c.language, "Unknown");
    EXPECT_EQ(c.deviceId.size(), 32u);
    EXPECT_EQ(c.appname, "Brimwell");
}

TEST(DeviceLanguage, EnglishNameOfTheLocalesLanguage) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"fr_FR.UTF-8", "French"},
        {"en_US.UTF-8", "English"},
        {"de", "German"},
        {"pt_BR.UTF-8@euro", "Portuguese"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR", "Korean"},
        {"ru_RU.KOI8-R", "Russian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"zh_TW.UTF-8", "Chinese"},
        {"ES_es", "Spanish"},
        {"sw_KE.UTF-8", "Unknown"},
        {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::language_of_locale(c.locale), c.language) << c.locale;
    }
}

// The C library's order: LC_ALL, then LC_MESSAGES, then LANG; an empty one does not count.
TEST_F(DeviceDetailsTest, LanguageFollowsTheLocaleVariablesInTheirOrder) {
    const auto records = HostRecords::open(file);
    const struct {
        std::map<std::string, std::string> env;
        const char* language;
    } cases[] = {
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "fr_FR"}}, "German"},
        {{{"LC_MESSAGES", "it_IT"}, {"LANG", "fr_FR"}}, "Italian"},
        {{{"LC_ALL", ""}, {"LANG", "fr_FR"}}, "French"},
        {{}, "Unknown"},
    };
    for (const auto& c : cases) {
        host::DeviceSources sources;
        sources.records = records.get();
        sources.version = "0.1.0";
        sources.environment = env_of(c.env);
        EXPECT_EQ(host::read_device_details(sources).language, c.language);
    }
}

}  // namespace
}  // namespace brimwell
