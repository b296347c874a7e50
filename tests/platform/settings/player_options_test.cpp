// The player's choices file: a round trip, the defaults when it is missing, and each bad line
// named on the log while the other choices still load.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/settings/player_options.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

// Gives each test a folder of its own with the options file path derived from a database path in
// it, then saves, loads and changes the player's choices there. Loading starts from the defaults
// and takes over the lines that are valid. The last test uses the choices in force, which are
// shared by the whole process and have to be put back at the end.
class PlayerOptionsFile : public ::testing::Test {
  protected:
    void SetUp() override { file_ = options_file_beside(dir_ / "prefs.db"); }
    void write(const std::string& text) { std::ofstream(file_) << text; }

    // Must be declared before dir_, which refers to the path inside it and is initialised right
    // after it.
    testing::TempFolder folder_{"options"};
    const std::filesystem::path& dir_ = folder_.path();
    std::filesystem::path file_;
};

TEST_F(PlayerOptionsFile, SavedChoicesReadBackAndAMissingFileGivesTheDefaults) {
    EXPECT_EQ(file_, dir_ / "prefs.options");
    EXPECT_EQ(PlayerOptions::load(file_), PlayerOptions{});
    const PlayerOptions chosen{.sound = false, .volume = 35, .symbols = false};
    ASSERT_TRUE(chosen.save(file_));
    EXPECT_EQ(PlayerOptions::load(file_), chosen);
    // Saving may not leave prefs.options.new behind.
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".new"));
}

TEST_F(PlayerOptionsFile, ABadLineKeepsItsDefaultAndNamesTheFileAndTheLine) {
    // 101 and -1 lie just outside the range, 4x has text after its number, and 99999999999 is too
    // large for 32 bits. The logged text differs with the kind of mistake.
    struct Case {
        const char* line;
        const char* logged;
    } cases[] = {
        {"volume = 101", "line 2"},       {"volume = -1", "0 to 100"},
        {"volume = 4x", "volume"},        {"volume = 99999999999", "volume"},
        {"symbols = maybe", "on or off"}, {"colour = on", "no option"},
        {"just words", "key = value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write(std::string("sound = off\n") + c.line + "\n");
        const PlayerOptions o = PlayerOptions::load(file_);
        EXPECT_FALSE(o.sound);  // the good line still counts
        EXPECT_EQ(o.volume, PlayerOptions{}.volume);
        EXPECT_TRUE(o.symbols);
        EXPECT_NE(log::last_line().find(file_.string()), std::string::npos) << log::last_line();
        EXPECT_NE(log::last_line().find(c.logged), std::string::npos) << log::last_line();
    }
}

TEST_F(PlayerOptionsFile, ChangingTheChoicesInForceWritesTheirFile) {
    player_options::install(PlayerOptions{}, file_);
    PlayerOptions o = player_options::current();
    o.volume = 10;
    player_options::change(o);
    EXPECT_EQ(player_options::current().volume, 10);
    EXPECT_EQ(PlayerOptions::load(file_).volume, 10);
    // The installed choices outlive this test, so later tests in the process would otherwise start
    // at volume 10 with a path into this test's folder.
    player_options::install(PlayerOptions{}, {});
}

}  // namespace
}  // namespace brimwell
