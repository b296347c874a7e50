// Reading and setting keys by name, the display form that hides the password, and where the
// settings file is looked for.
#include <gtest/gtest.h>

#include "settings_fixture.h"

namespace brimwell {
namespace {

// Drives a default-constructed Settings through set, get and shown by key name, and separately
// checks which path default_settings_path picks from a fake environment. The tests count on 3535
// as the built-in port: a refused set has to leave it in place. Each case of a table of keys or
// names starts from a fresh object, so a value accepted earlier cannot mask a later refusal.
TEST(SettingsAccess, SetTakesTextTheKeyAccepts) {
    // The port is tried on both sides of its limits: 1 and 65535 are taken, 0 and 65536 refused.
    // 4294969831 would become 2535 if it were narrowed to 32 bits before the range check, and
    // would then pass. Empty text is a value for a string key, but not for a port or a flag.
    const struct {
        const char* key;
        const char* value;
        bool taken;
        const char* after;  // get(key) afterwards
    } cases[] = {
        {"smtp.port", "2525", true, "2525"},
        {"smtp.port", "1", true, "1"},
        {"smtp.port", "65535", true, "65535"},
        {"smtp.port", "0", false, "3535"},
        {"smtp.port", "65536", false, "3535"},
        {"smtp.port", "-1", false, "3535"},
        {"smtp.port", "4294969831", false, "3535"},  // 2^32 + 2535
        {"smtp.port", "abc", false, "3535"},
        {"smtp.port", "25x", false, "3535"},
        {"smtp.port", "", false, "3535"},
        {"smtp.host", "mail.test", true, "mail.test"},
        {"smtp.host", "", true, ""},
        {"ad_service.app_number", "2001", true, "2001"},
        {"host.player_name", "Ada Lovelace", true, "Ada Lovelace"},
        {"host.fail", "true", true, "true"},
        {"host.fail", "false", true, "false"},
        {"host.fail", "1", false, "false"},
        {"host.fail", "TRUE", false, "false"},
        {"host.fail", "", false, "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        Settings s;
        EXPECT_EQ(s.set(c.key, c.value), c.taken);
        EXPECT_EQ(s.get(c.key), c.after);
    }
}

TEST(SettingsAccess, UnknownNamesAreRefused) {
    for (const char* name : {"smtp.nope", "nope.port", "smtp", "", ".port", "smtp.", "smtp.port.x",
                             "SMTP.PORT", "smtp_port", "smtpport", "smtp..port"}) {
        SCOPED_TRACE(name);
        Settings s;
        EXPECT_EQ(s.get(name), std::nullopt);
        // An unknown name and an unset key both show as empty text; only the nullopt from get()
        // tells them apart.
        EXPECT_EQ(s.shown(name), "");
        // 25 is an acceptable port, so the refusal comes from the name alone. A name loosely
        // matched to smtp.port would leave 25 there.
        EXPECT_FALSE(s.set(name, "25"));
        EXPECT_EQ(s.smtp.port, 3535);
    }
}

TEST(SettingsAccess, ShownHidesOnlyAPasswordThatIsSet) {
    Settings s;
    EXPECT_EQ(s.shown("smtp.password"), "");
    ASSERT_TRUE(s.set("smtp.password", "hunter2"));
    EXPECT_EQ(s.shown("smtp.password"), "(hidden)");
    EXPECT_EQ(s.get("smtp.password"), "hunter2");  // the mail client still reads it
    EXPECT_EQ(s.smtp.password, "hunter2");

    s.smtp.user = "support@test";
    EXPECT_EQ(s.shown("smtp.user"), "support@test");
    EXPECT_EQ(s.shown("smtp.port"), "3535");
}

TEST(SettingsAccess, DefaultPathFollowsXdgThenHome) {
    // An empty or relative XDG_CONFIG_HOME counts as unset, so "cfg" leads to the folder under
    // HOME. With neither variable the path is relative to the working directory.
    const struct {
        std::map<std::string, std::string> env;
        const char* path;
    } cases[] = {
        {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/ada"}}, "/cfg/brimwell/settings.toml"},
        {{{"HOME", "/home/ada"}}, "/home/ada/.config/brimwell/settings.toml"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ada"}},
         "/home/ada/.config/brimwell/settings.toml"},
        {{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/ada"}},
         "/home/ada/.config/brimwell/settings.toml"},
        {{}, "settings.toml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(default_settings_path(fake_env(c.env)), fs::path(c.path));
    }
}

}  // namespace
}  // namespace brimwell
