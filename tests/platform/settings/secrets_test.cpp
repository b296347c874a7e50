// The SMTP password never reaches the platform log, whatever is wrong with the file around it.
#include <gtest/gtest.h>

#include <toml++/toml.h>

#include "settings_fixture.h"

namespace brimwell {
namespace {

using Secrets = SettingsTest;

// Loads files whose password is malformed, of the wrong type or next to other problems, and
// searches the log for the secret. Silence would pass such a search too, so the tests also require
// that a line was written. Two sources of text are covered: the loader's own reports on keys and
// the TOML parser's error messages, which quote what they read.
TEST_F(Secrets, PasswordTextIsInNoLogLine) {
    using fs::perms;
    const perms private_file = perms::owner_read | perms::owner_write;
    // The first two numbers are too large for a 64-bit integer and for a double, so parsing itself
    // fails. The next three parse but are not strings, with the secret directly in the value or
    // nested in an array or table. The last case sets off two reports at once, the unknown key and
    // the open file mode.
    const struct {
        const char* toml;
        const char* secret;
        bool parse_error;  // the parser's own message quotes the secret
        perms mode;
    } cases[] = {
        {"[smtp]\npassword = 98765432109876543210987\n", "98765432109876543210987", true,
         private_file},
        {"[smtp]\nhost = \"h\"\npassword = 7e99999\n", "7e99999", true, private_file},
        {"[smtp]\npassword = 12345678\n", "12345678", false, private_file},
        {"[smtp]\npassword = [\"hunter2-Secret\"]\n", "hunter2-Secret", false, private_file},
        {"[smtp]\npassword = { value = \"hunter2-Secret\" }\n", "hunter2-Secret", false,
         private_file},
        // A good password beside an unknown key, in a file others can read.
        {"[smtp]\npassword = \"hunter2-Secret\"\npasword = \"hunter2-Secret\"\n", "hunter2-Secret",
         false, private_file | perms::group_read | perms::others_read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toml);
        if (c.parse_error) {
            // The case only shows something if the parser's message does hold the secret.
            std::string description;
            try {
                (void)toml::parse(std::string_view(c.toml));
            } catch (const toml::parse_error& e) {
                description = e.description();
            }
            // If a different parser release stopped quoting the value, the case would pass without
            // testing anything; this makes it fail instead.
            ASSERT_NE(description.find(c.secret), std::string::npos) << description;
        }
        const std::size_t before = log_lines().size();
        Settings::load(write_file(c.toml, c.mode), fake_env());
        const std::vector<std::string> lines = log_lines();
        ASSERT_GT(lines.size(), before);  // the problem was reported ...
        for (std::size_t i = before; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].find(c.secret), std::string::npos) << lines[i];  // ... unquoted
        }
        // last_line() is a separate way to read the log, so it is checked as well as the file.
        EXPECT_EQ(log::last_line().find(c.secret), std::string::npos);
    }
}

TEST_F(Secrets, WrongTypedPasswordIsNamedButNotQuoted) {
    const Settings s = Settings::load(write_file("[smtp]\npassword = 12345678\n"), fake_env());
    // The number is not turned into text: the password stays empty, as if the key were absent.
    EXPECT_EQ(s.smtp.password, "");
    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("smtp.password"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("12345678"), std::string::npos) << lines[0];
}

TEST_F(Secrets, ParseErrorKeepsTheParserWordsButNotWhatItRead) {
    // Text quoted by the parser is replaced by dots: the hour 47 is out of range, and "saw 47"
    // becomes "saw ...". Looking for just 98765 also catches a number that was cut short instead
    // of removed. The last message quotes nothing, so no dots may appear in it.
    const struct {
        const char* toml;
        const char* logged;  // the parser's words around what it read
        const char* unlogged;
    } cases[] = {
        {"[smtp]\npassword = 98765432109876543210987\n", "'...' is not representable in 64 bits",
         "98765"},
        {"[smtp]\npassword = 1979-05-27T47:00:00\n", "(inclusive), saw ...", "saw 47"},
        {"[smtp]\npassword = \"pass\\qword\"\n", "unknown escape sequence '...'", "\\q"},
        {"[smtp]\nport = = 25\n", "could not determine value type", "'...'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toml);
        const std::size_t before = log_lines().size();
        Settings::load(write_file(c.toml), fake_env());
        const std::vector<std::string> lines = log_lines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
        EXPECT_EQ(lines.back().find(c.unlogged), std::string::npos) << lines.back();
    }
}

}  // namespace
}  // namespace brimwell
