// The platform log: one line per message, however long or broken up the message is.
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <string>

namespace brimwell::log {
namespace {

TEST(LogLine, LongMessagesAreCutAndSayHowMuchWasLeftOut) {
    const struct {
        std::string message;
        std::string line;
    } cases[] = {
        {"short", "short"},
        {"two\nlines\r\nhere", "two lines  here"},
        {std::string(kMaxMessageBytes, 'x'), std::string(kMaxMessageBytes, 'x')},
        {std::string(kMaxMessageBytes + 1, 'x'),
         std::string(kMaxMessageBytes, 'x') + "... (1 more bytes not logged)"},
        // A two-byte character across the cut is left out whole.
        {std::string(kMaxMessageBytes - 1, 'x') + "\xc3\xa9tail",
         std::string(kMaxMessageBytes - 1, 'x') + "... (6 more bytes not logged)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 20));
        EXPECT_EQ(line_text(c.message), c.line);
    }
}

// An 8 MB value copied into a message gives a line of bounded length, in the file too.
TEST(LogLine, AHugeValueGivesOneBoundedLine) {
    set_echo(false);
    write("Preference key holds " + std::string(8 << 20, '\n'));
    const std::string last = last_line();
    EXPECT_LE(last.size(), kMaxMessageBytes + 64);
    EXPECT_NE(last.find("more bytes not logged"), std::string::npos);
    set_echo(true);
}

}  // namespace
}  // namespace brimwell::log
