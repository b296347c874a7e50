// The data check over a small data folder written by each test: scenes, templates and the
// sprite catalogue, with the names they use looked up; and the program's exit code for it.
#include "app/data_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/log/log.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

// "dot" is the only sprite defined here, so any other name in a scene or template is unknown to
// the check.
constexpr const char* kCatalogue = R"({"sprites": {
    "dot": {"size": [1, 1], "layers": [{"shape": "circle", "fill": "#ffffff"}]}}})";

class DataCheckTest : public ::testing::Test {
  protected:
    // The folders come first because an ofstream does not create missing directories: the writes
    // would fail without a word.
    void SetUp() override {
        log::set_echo(false);
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "prefabs");
        fs::create_directories(dir_ / "sprites");
        write("sprites.json", kCatalogue);
        // The sprite sits on a child, so its name is only looked up if the check descends into
        // children.
        write("scenes/good.json", R"({"objects": [{"name": "holder", "children": [
            {"name": "pic", "components": [{"type": "UiSprite", "sprite_name": "dot"}]}]}]})");
        write("prefabs/button.json",
              R"({"components": [{"type": "UiButton", "normal_sprite": "dot"}]})");
    }
    // Overwrites an existing file, which lets a test break the catalogue and later restore it with
    // the same call. The returned path is the one a problem is expected to begin with.
    std::string write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel) << text;
        return (dir_ / rel).string();
    }
    std::vector<std::string> problems() { return check_data(dir_, game_registry()).problems; }
    testing::TempFolder folder_{"check"};
    // Refers into folder_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const fs::path& dir_ = folder_.path();
};

TEST_F(DataCheckTest, CleanDataHasNoProblemAndCountsWhatItRead) {
    const DataCheckResult r = check_data(dir_, game_registry());
    EXPECT_TRUE(r.problems.empty()) << ::testing::PrintToString(r.problems);
    EXPECT_EQ(r.scenes, 1u);
    EXPECT_EQ(r.templates, 1u);
    EXPECT_EQ(r.sprites, 1u);
    // Tells an empty problem list apart from one that is empty because the names were not looked
    // up.
    EXPECT_TRUE(r.sprite_names_checked);
}

// Each damage gives one problem that says where it is.
TEST_F(DataCheckTest, EachProblemNamesItsFileAndWhereItIsUsed) {
    // Two numbers are chosen for their limits. 1e400 is beyond the largest double, about 1.8e308.
    // 4294967299 is 2^32 + 3, which cut to 32 bits would become 3 and pass as a valid count of
    // points.
    const struct {
        const char* file;
        const char* text;
        std::vector<std::string> mentions;
    } cases[] = {
        {"scenes/ghost.json",
         R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [
             {"type": "UiSprite", "sprite_name": "ghost"}]}]}]})",
         {"\"a/b\"", "UiSprite.sprite_name", "\"ghost\""}},
        {"prefabs/bad_button.json",
         R"({"components": [{"type": "UiButton", "normal_sprite": "nowhere"}]})",
         {"bad_button(Clone)", "UiButton.normal_sprite", "\"nowhere\""}},
        {"scenes/renderer.json",
         R"({"objects": [{"name": "r", "components": [{"type": "SpriteRenderer",
             "sprite": "lost"}]}]})",
         {"\"r\"", "SpriteRenderer.sprite", "\"lost\""}},
        {"sprites/part.json",
         R"({"sprites": {"wide": {"size": "big", "layers": []}}})",
         {"\"wide\"", "size", "\"big\""}},
        {"sprites/huge.json",
         R"({"sprites": {"h": {"size": [1e400, 1], "layers": []}}})",
         {"number overflow"}},
        {"sprites/star.json",
         R"({"sprites": {"s": {"size": [1, 1], "layers": [{"shape": "star",
             "points": 4294967299, "radius": 1, "inner": 0.5, "fill": "#ffffff"}]}}})",
         {"\"s\"", "3 to 1000"}},
        {"sprites.json", "{ not json", {"parse"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = write(c.file, c.text);
        const auto found = problems();
        // Exactly one, also for the unreadable catalogue: the good scene and template still use
        // "dot", and must not add problems of their own.
        ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
        // rfind from position 0 can only match at the very start, so this tests for a prefix.
        EXPECT_EQ(found[0].rfind(path + ": ", 0), 0u) << found[0];
        for (const auto& m : c.mentions)
            EXPECT_NE(found[0].find(m), std::string::npos) << "no " << m << " in " << found[0];
        // The damage is undone before the next case, so that each finds only its own problem. The
        // catalogue is rewritten instead of removed because the good files need it.
        if (std::string(c.file) == "sprites.json") {
            write(c.file, kCatalogue);
        } else {
            fs::remove(path);
        }
    }
}

// --check-data exits 0 on clean data and 2 on any problem, as a headless run does on bad data.
TEST_F(DataCheckTest, TheProgramExitsTwoOnAnyProblem) {
    const auto exit_code = [&] {
        const std::string command = std::string(BRIMWELL_BINARY) + " --check-data --data '" +
                                    dir_.string() + "' >/dev/null 2>&1";
        // system returns a wait status, not the exit code. WEXITSTATUS has meaning only after a
        // normal exit, so a run ended by a signal gives -1, which matches neither 0 nor 2.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(exit_code(), 0);
    write("scenes/ghost.json", R"({"objects": [{"name": "a", "components": [
        {"type": "UiSprite", "sprite_name": "ghost"}]}]})");
    EXPECT_EQ(exit_code(), 2);
    // Removed so that the next 2 can only come from the catalogue.
    fs::remove(dir_ / "scenes/ghost.json");
    // Valid JSON but an array, where the catalogue is an object with "sprites": the failure here
    // is one of shape, not of parsing.
    write("sprites.json", "[]");
    EXPECT_EQ(exit_code(), 2);
}

}  // namespace
}  // namespace brimwell
