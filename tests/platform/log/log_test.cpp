// The platform log: one line per message, however long or broken up the message is.
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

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

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int lines_in(const std::string& text) {
    int n = 0;
    for (const char c : text)
        n += c == '\n';
    return n;
}

// A frame's lines reach the file after the outermost gathering ends, all of them, in order (an
// error line at once); last_line() knows each at once; the file still rolls over at its limit.
TEST(LogGathering, HoldsLinesUntilTheOutermostEnds) {
    const testing::TempFolder dir("log");
    const auto path = dir / "game.log";
    set_echo(false);
    ASSERT_TRUE(open_file(path, 1000));
    {
        const Gathering frame;
        write("first");
        {
            const Gathering inner;
            write("second");
        }
        EXPECT_EQ(last_line(), "second");
        EXPECT_EQ(read_file(path), "") << "written before the frame ended";
        for (int i = 0; i < 40; ++i)
            write("line " + std::to_string(i));  // about 1,300 bytes: one roll-over
    }
    {
        const Gathering frame;
        write("Error cup: an error line goes out at once");
        EXPECT_NE(read_file(path).find(" Error cup: "), std::string::npos);
    }
    write("after");
    close_file();
    set_echo(true);
    const std::string older = read_file(dir / "game.log.1");
    const std::string newer = read_file(path);
    EXPECT_NE(older.find(" first\n"), std::string::npos);
    EXPECT_LT(older.find(" first\n"), older.find(" second\n"));
    EXPECT_NE(newer.find(" line 39\n"), std::string::npos);
    EXPECT_NE(newer.find(" after\n"), std::string::npos);
    EXPECT_LE(newer.size(), 1000u);
    EXPECT_EQ(lines_in(older) + lines_in(newer), 44);
    // Each line starts with its UTC time to the millisecond.
    std::istringstream lines(older + newer);
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \S.*)");
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, stamp)) << line;
}

// A line written outside any frame goes out after the lines a frame still holds, on stderr
// as in the file.
TEST(LogGathering, ALaterLineFollowsTheHeldOnes) {
    set_echo(true);
    ::testing::internal::CaptureStderr();
    {
        const Gathering frame;
        write("before");  // goes out as the frame ends, so that the next frame's line is held
    }
    {
        const Gathering frame;
        write("held in a frame");
    }
    write("after the frame");
    const std::string err = ::testing::internal::GetCapturedStderr();
    const auto held = err.find(" held in a frame\n");
    ASSERT_NE(held, std::string::npos) << err;
    EXPECT_LT(err.find(" before\n"), held);
    EXPECT_LT(held, err.find(" after the frame\n"));
}

}  // namespace
}  // namespace brimwell::log
