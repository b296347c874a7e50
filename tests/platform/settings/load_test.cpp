// Loading the settings file and the environment over the built-in values, and what the loader
// reports on the platform log.
#include <gtest/gtest.h>

#include "settings_fixture.h"

namespace brimwell {
namespace {

using Load = SettingsTest;

// Writes small TOML files into the test's own folder, loads them with a fake environment, and
// compares both the resulting fields and the lines added to the log. The layers go from weakest to
// strongest: built-in values, then the file, then BRIMWELL_ variables; a bad value in one layer
// leaves the value from the layer below. The log file grows throughout a test, so tests that load
// in a loop note the line count before each load and look only at what came after it.
TEST_F(Load, MissingFileGivesBuiltInValuesAndNoLine) {
    const Settings s = Settings::load(dir_ / "absent.toml", fake_env());
    EXPECT_EQ(s.smtp.port, 3535);
    EXPECT_EQ(s.ad_service.app_number, "1104");
    for (const std::string& key : Settings::keys()) {
        // Keys with a non-empty built-in value are listed here by name and the rest are expected
        // to be empty. A new key with another default needs its own branch.
        const std::string built_in = key == "smtp.port"               ? "3535"
                                     : key == "ad_service.app_number" ? "1104"
                                     : key == "host.fail"             ? "false"
                                     : key == "smtp.allow_plain"      ? "false"
                                                                      : "";
        EXPECT_EQ(s.get(key), built_in) << key;
    }
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(Load, EveryKeyOfTheFileReachesItsField) {
    // Each value must differ from the built-in one, such as port 2525 against 3535, because the
    // loop at the end of the test takes an equal value to mean that the key was left out.
    const fs::path file = write_file(R"(
[ad_service]
base_url = "https://ads.test"
app_number = "2001"
ca_file = "/etc/brimwell/staging-ca.pem"

[network_a]
app_id = "a-app"
interstitial_zone = "a-inter"
banner_zone = "a-banner"
rewarded_zone = "a-rewarded"

[network_f]
banner_placement = "f-banner"
interstitial_placement = "f-inter"
rewarded_placement = "f-rewarded"

[network_u]
game_id = "u-game"
banner_placement = "u-banner"
interstitial_placement = "u-inter"
rewarded_placement = "u-rewarded"

[store]
base_url = "https://store.test"

[smtp]
host = "mail.test"
port = 2525
user = "support@test"
password = "pa ss"
support_address = "help@test"
ca_file = "/certs/relay-ca.pem"
allow_plain = true

[host]
player_name = "Ada"
fail = true

[render]
font = "/fonts/game.ttf"
)");
    const Settings s = Settings::load(file, fake_env());
    EXPECT_EQ(s.ad_service.base_url, "https://ads.test");
    EXPECT_EQ(s.ad_service.app_number, "2001");
    EXPECT_EQ(s.ad_service.ca_file, "/etc/brimwell/staging-ca.pem");
    EXPECT_EQ(s.network_a.app_id, "a-app");
    EXPECT_EQ(s.network_a.interstitial_zone, "a-inter");
    EXPECT_EQ(s.network_a.banner_zone, "a-banner");
    EXPECT_EQ(s.network_a.rewarded_zone, "a-rewarded");
    EXPECT_EQ(s.network_f.banner_placement, "f-banner");
    EXPECT_EQ(s.network_f.interstitial_placement, "f-inter");
    EXPECT_EQ(s.network_f.rewarded_placement, "f-rewarded");
    EXPECT_EQ(s.network_u.game_id, "u-game");
    EXPECT_EQ(s.network_u.banner_placement, "u-banner");
    EXPECT_EQ(s.network_u.interstitial_placement, "u-inter");
    EXPECT_EQ(s.network_u.rewarded_placement, "u-rewarded");
    EXPECT_EQ(s.store.base_url, "https://store.test");
    EXPECT_EQ(s.smtp.host, "mail.test");
    EXPECT_EQ(s.smtp.port, 2525);
    EXPECT_EQ(s.smtp.user, "support@test");
    EXPECT_EQ(s.smtp.password, "pa ss");
    EXPECT_EQ(s.smtp.support_address, "help@test");
    EXPECT_EQ(s.smtp.ca_file, "/certs/relay-ca.pem");
    EXPECT_TRUE(s.smtp.allow_plain);
    EXPECT_EQ(s.host.player_name, "Ada");
    EXPECT_TRUE(s.host.fail);
    EXPECT_EQ(s.render.font, "/fonts/game.ttf");

    // The file above sets every known key, and get() reads each back from its field.
    const Settings built_in;
    // Walking keys() makes this test fail when a key is added to Settings but not to the file
    // text, so the field checks above cannot silently fall behind.
    for (const std::string& key : Settings::keys()) {
        EXPECT_NE(s.get(key), built_in.get(key)) << key << " is missing from the file above";
    }
    EXPECT_EQ(s.get("network_u.banner_placement"), "u-banner");
    EXPECT_EQ(s.get("smtp.port"), "2525");
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(Load, UnknownSectionsAndKeysGiveOneLineEach) {
    const fs::path file = write_file(R"(stray = 1
[smtp]
host = "mail.test"
hots = "typo"
[smtp.tls]
on = true
[sound]
volume = 3
muted = false
)");
    const Settings s = Settings::load(file, fake_env());
    EXPECT_EQ(s.smtp.host, "mail.test");

    // One line each, in the order of the file.
    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    const std::string in = " in " + file.string();
    EXPECT_NE(lines[0].find("unknown key stray" + in + " (line 1)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("unknown key smtp.hots" + in + " (line 4)"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("unknown key smtp.tls" + in), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("unknown section sound" + in + " (line 7)"), std::string::npos)
        << lines[3];
}

TEST_F(Load, ValueOfTheWrongTypeOrRangeKeepsTheBuiltInValue) {
    struct Case {
        const char* toml;
        const char* key;
        const char* value;      // the value after loading
        const char* mentioned;  // what the one log line names; nullptr: no line
    };
    // Types are not converted: a quoted "2525" is no port, 25.0 is no integer and 1 is no flag.
    // The app_number case loads the same 1104 as the built-in value, so there only the log line
    // shows that the integer was refused. In the last case smtp is a plain value where a section
    // belongs, and the text "smtp in " makes sure that the line names the section and not one of
    // its keys.
    const Case cases[] = {
        {"[smtp]\nport = \"abc\"", "smtp.port", "3535", "smtp.port"},
        {"[smtp]\nport = \"2525\"", "smtp.port", "3535", "smtp.port"},
        {"[smtp]\nport = 0", "smtp.port", "3535", "smtp.port"},
        {"[smtp]\nport = 65536", "smtp.port", "3535", "smtp.port"},
        {"[smtp]\nport = -25", "smtp.port", "3535", "smtp.port"},
        {"[smtp]\nport = 4294969831", "smtp.port", "3535", "smtp.port"},  // 2^32 + 2535
        {"[smtp]\nport = 25.0", "smtp.port", "3535", "smtp.port"},
        {"[smtp]\nport = true", "smtp.port", "3535", "smtp.port"},
        {"[smtp]\nport = 1", "smtp.port", "1", nullptr},
        {"[smtp]\nport = 65535", "smtp.port", "65535", nullptr},
        {"[smtp]\nhost = 25", "smtp.host", "", "smtp.host"},
        {"[host]\nfail = true", "host.fail", "true", nullptr},
        {"[host]\nfail = \"true\"", "host.fail", "false", "host.fail"},
        {"[host]\nfail = 1", "host.fail", "false", "host.fail"},
        {"[ad_service]\napp_number = 1104", "ad_service.app_number", "1104",
         "ad_service.app_number"},
        {"[store]\nbase_url = [\"https://store.test\"]", "store.base_url", "", "store.base_url"},
        {"smtp = 2525", "smtp.port", "3535", "smtp in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toml);
        // The log is not emptied between cases, so the count taken here separates this case's line
        // from the earlier ones.
        const std::size_t before = log_lines().size();
        const fs::path file = write_file(c.toml);
        const Settings s = Settings::load(file, fake_env());
        EXPECT_EQ(s.get(c.key), c.value);
        const std::vector<std::string> lines = log_lines();
        if (!c.mentioned) {
            EXPECT_EQ(lines.size(), before);
            continue;
        }
        // Exactly one more line is required, which also makes back() below the line of this case.
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_NE(lines.back().find(c.mentioned), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(file.string()), std::string::npos) << lines.back();
    }
}

TEST_F(Load, FileThatDoesNotParseGivesBuiltInValuesAndOneLine) {
    const fs::path file = write_file("[smtp]\nhost = \"mail.test\"\nport = = 25\n");
    const Settings s = Settings::load(file, fake_env({{"BRIMWELL_SMTP_USER", "env-user"}}));
    EXPECT_EQ(s.smtp.host, "");
    EXPECT_EQ(s.smtp.port, 3535);
    EXPECT_EQ(s.smtp.user, "env-user");  // the environment still applies

    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("line 3, column 8"), std::string::npos) << lines[0];
}

// The folder exists, so this is not the silent case of a missing file: a path that is there but
// cannot be read as a file is reported.
TEST_F(Load, PathThatIsNotAFileGivesOneLine) {
    const Settings s = Settings::load(dir_, fake_env());
    EXPECT_EQ(s.smtp.port, 3535);
    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot read " + dir_.string()), std::string::npos) << lines[0];
}

TEST_F(Load, FileOtherUsersCanOpenGivesAWarning) {
    using fs::perms;
    const perms private_file = perms::owner_read | perms::owner_write;
    // One extra bit for group or others is enough for the warning, even write or execute without
    // read, as in 620 and 601. Modes with owner bits alone, 600 and 400, stay silent.
    const struct {
        perms mode;
        bool warned;
    } cases[] = {
        {private_file, false},
        {perms::owner_read, false},
        {private_file | perms::group_read | perms::others_read, true},  // 644
        {private_file | perms::group_read, true},                       // 640
        {private_file | perms::others_read, true},                      // 604
        {private_file | perms::group_write, true},                      // 620
        {private_file | perms::others_exec, true},                      // 601
    };
    for (const auto& c : cases) {
        // The trace prints the mode in decimal, so a failure for mode 644 is labelled 420.
        SCOPED_TRACE(static_cast<unsigned>(c.mode));
        const std::size_t before = log_lines().size();
        const fs::path file = write_file("[smtp]\nhost = \"mail.test\"\n", c.mode);
        const Settings s = Settings::load(file, fake_env());
        EXPECT_EQ(s.smtp.host, "mail.test");  // a warning, not a refusal
        const std::vector<std::string> lines = log_lines();
        ASSERT_EQ(lines.size(), before + (c.warned ? 1 : 0));
        if (c.warned) {
            EXPECT_NE(lines.back().find(file.string() + " can be opened by other users"),
                      std::string::npos)
                << lines.back();
        }
    }
}

TEST_F(Load, EnvironmentVariableSetsItsKey) {
    // A variable's name is BRIMWELL_, the section, an underscore and the key, all in upper case.
    // Section and key names contain underscores themselves, so the name cannot be split back at an
    // underscore without knowing the keys: BRIMWELL_AD_SERVICE_BASE_URL is ad_service.base_url.
    const struct {
        const char* variable;
        const char* key;
        const char* value;
    } cases[] = {
        {"BRIMWELL_AD_SERVICE_BASE_URL", "ad_service.base_url", "https://env-ads.test"},
        {"BRIMWELL_AD_SERVICE_APP_NUMBER", "ad_service.app_number", "7"},
        {"BRIMWELL_NETWORK_A_BANNER_ZONE", "network_a.banner_zone", "zone"},
        {"BRIMWELL_NETWORK_F_REWARDED_PLACEMENT", "network_f.rewarded_placement", "place"},
        {"BRIMWELL_NETWORK_U_GAME_ID", "network_u.game_id", "game"},
        {"BRIMWELL_STORE_BASE_URL", "store.base_url", "https://env-store.test"},
        {"BRIMWELL_SMTP_PORT", "smtp.port", "2525"},
        {"BRIMWELL_SMTP_PASSWORD", "smtp.password", "env secret"},
        {"BRIMWELL_HOST_PLAYER_NAME", "host.player_name", "Bo"},
        {"BRIMWELL_HOST_FAIL", "host.fail", "true"},
        {"BRIMWELL_STORE_BASE_URL", "store.base_url", ""},  // set but empty clears the file's value
    };
    const fs::path file = write_file(R"(
[ad_service]
base_url = "https://file-ads.test"
[store]
base_url = "https://file-store.test"
[smtp]
host = "file-host"
port = 2000
password = "file secret"
)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        // One variable is set per load, so the host checked below can only come from the file.
        const Settings s = Settings::load(file, fake_env({{c.variable, c.value}}));
        EXPECT_EQ(s.get(c.key), c.value);
        EXPECT_EQ(s.smtp.host, "file-host");  // keys without a variable keep the file's value
    }
    // Several at once, and without a file.
    const Settings s = Settings::load(
        dir_ / "absent.toml",
        fake_env({{"BRIMWELL_SMTP_PORT", "2526"}, {"BRIMWELL_SMTP_HOST", "env-host"}}));
    EXPECT_EQ(s.smtp.port, 2526);
    EXPECT_EQ(s.smtp.host, "env-host");
    // Covers the whole test: neither the loads in the loop nor the one without a file may have
    // written a line, so an override from the environment is not reported.
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(Load, BadEnvironmentValueKeepsTheFileValue) {
    // 2000 is neither the built-in 3535 nor a number in the bad values, so finding it after the
    // load proves that the file's port was kept and not reset.
    const fs::path file = write_file("[smtp]\nport = 2000\n");
    // The whole text has to be a plain number in range: blanks at either end and a leading plus
    // are refused, and twenty nines do not fit in 64 bits. Empty text, which clears a string key,
    // is a bad value for the port.
    for (const char* bad : {"abc", "0", "65536", "", "25 ", " 25", "+25", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        const std::size_t before = log_lines().size();
        const Settings s = Settings::load(file, fake_env({{"BRIMWELL_SMTP_PORT", bad}}));
        EXPECT_EQ(s.smtp.port, 2000);
        const std::vector<std::string> lines = log_lines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_NE(lines.back().find("BRIMWELL_SMTP_PORT"), std::string::npos) << lines.back();
        // The line names the variable to correct and also the value that stays in use.
        EXPECT_NE(lines.back().find("2000"), std::string::npos) << lines.back();
    }
}

}  // namespace
}  // namespace brimwell
