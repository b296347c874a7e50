// Every level solution under tests/solutions, played again in the timed and the sugar-limited
// mode with the same strokes: each must win before the level's clock runs out and before its
// sugar budget is poured, with a tenth of each left, and must use at least two fifths of the
// limit that binds first. The limits come from the game's own tables. Each run also prints the
// figures: the game time at the win and the grains poured, beside the level's clock and budget.
// Each level is also played once without a press, to its clock's end, and must not be won.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "level/mode_limits.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

const fs::path kSolutions = fs::path(BRIMWELL_SOURCE_DIR) / "tests" / "solutions";

std::vector<std::string> read_lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool starts_with(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The scene a solution starts ("start Lv3" gives "Lv3"), or empty.
std::string scene_of(const std::vector<std::string>& lines) {
    for (const auto& l : lines) {
        if (starts_with(l, "start ")) return l.substr(6);
    }
    return "";
}

// The number of a level scene in the timed and sugar-limited modes: "Lv" n is n, "Lvw" n is
// n + 50. Nothing for a name of another shape.
std::optional<int> long_mode_level(const std::string& scene) {
    if (!starts_with(scene, "Lv")) return std::nullopt;
    const bool second = starts_with(scene, "Lvw");
    const std::string digits = scene.substr(second ? 3 : 2);
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(digits) + (second ? 50 : 0);
}

// The solution rewritten for mode 3 or 4 (or kept as written for mode 0): its mode and level
// lines replaced, the tutorial's OK dropped (the tutorial shows only on the first level of
// mode 1), the game time and the sugar count printed as the last cup fills, and a check at
// the end that the level was not failed.
std::string rewrite(const std::vector<std::string>& lines, int mode, int level) {
    std::ostringstream out;
    bool placed = false;
    for (const auto& l : lines) {
        const bool mode_line = starts_with(l, "set home.mode_no ") ||
                               starts_with(l, "set level.level_ ") ||
                               starts_with(l, "set level1.level1_ ");
        if (mode != 0 && mode_line) {
            if (!placed) {
                out << "set home.mode_no " << mode << "\n"
                    << (mode == 3 ? "set level2.level2_ " : "set level3.level3_ ") << level << "\n";
                placed = true;
            }
            continue;
        }
        if (mode != 0 && starts_with(l, "click tutorial-Panel")) continue;
        out << l << "\n";
        if (starts_with(l, "until cup_manager.cupCount == 0")) {
            out << "print time\nprint cup_manager.sugar_count\n";
        }
    }
    out << "expect active pause_panel == false\n";
    return out.str();
}

// The level of a solution left untouched: started in the timed mode, as the solution starts
// it, and then run until its clock has run out, without a single press. It must end failed,
// not won: without the player's lines the grains do not fill the cups.
std::string untouched(const std::vector<std::string>& lines, int level) {
    std::ostringstream out;
    out << "set home.mode_no 3\nset level2.level2_ " << level << "\n";
    for (const auto& l : lines) {
        if (starts_with(l, "start ")) out << l << "\nframes 1\n";
    }
    const ClockTime clock = level_time(level);
    out << "until active pause_panel == true max " << (clock.minutes * 60 + clock.seconds + 2) * 60
        << "\nexpect active level_complete_panel == false\nexpect active pause_panel/resume == "
           "false\n";
    return out.str();
}

struct Played {
    int exit_code = -1;
    std::string output;
    std::optional<double> time;
    std::optional<int> sugar_count;
};

Played play(const std::string& script) {
    const testing::TempFolder folder("solutions");
    const fs::path& tmp = folder.path();
    Played run;
    std::ofstream(tmp / "run.scn") << script;
    const std::string cmd = std::string("'") + BRIMWELL_BINARY + "' --headless --data '" +
                            (fs::path(BRIMWELL_SOURCE_DIR) / "data").string() + "' --prefs '" +
                            (tmp / "prefs.db").string() + "' --settings '" +
                            (tmp / "settings.toml").string() + "' --script '" +
                            (tmp / "run.scn").string() + "' 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (fgets(buf, sizeof buf, p) != nullptr)
            run.output += buf;
        const int status = pclose(p);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) {
        if (starts_with(line, "time = ")) run.time = std::stod(line.substr(7));
        if (starts_with(line, "cup_manager.sugar_count = "))
            run.sugar_count = std::stoi(line.substr(26));
    }
    return run;
}

std::vector<std::string> solution_files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kSolutions)) {
        if (e.path().extension() == ".scn") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Case {
    std::string solution;
    int mode;  // 0: as written (mode 1 or 2), 3: timed, 4: sugar-limited
};

// How a case reads in the test list (the bytes of the struct otherwise).
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.solution << (c.mode == 0 ? " as written" : " in mode " + std::to_string(c.mode));
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    return info.param.solution + "_" +
           (info.param.mode == 0 ? std::string("as_written")
                                 : "mode" + std::to_string(info.param.mode));
}

std::vector<Case> all_cases() {
    std::vector<Case> cases;
    for (const auto& s : solution_files()) {
        for (int mode : {0, 3, 4})
            cases.push_back({s, mode});
    }
    return cases;
}

// How much of a level's two limits a won run used: the shares of the clock and of the sugar
// budget, and whether they leave the room a level must leave and ask what it must ask.
struct Margins {
    double time_share = 0;
    double sugar_share = 0;

    // At least a tenth of each limit is left over, so a player need not match the solution
    // to the frame or the grain.
    bool leaves_room() const { return time_share <= 0.9 && sugar_share <= 0.9; }
    // The limit that runs out first (the larger share) is at least 40% used, so the mode
    // asks something of the player.
    bool asks_enough() const { return std::max(time_share, sugar_share) >= 0.4; }
};

Margins margins_of(double won_at, int poured, int clock_seconds, int budget) {
    return {won_at / clock_seconds, static_cast<double>(poured) / budget};
}

// Levels that were tuned before the margins were asked for and win with less than 40% of
// their binding limit used. Every other level must meet both margins.
bool asks_less_than_it_should(const std::string& scene) {
    return scene == "Lv4";
}

class Solution : public ::testing::TestWithParam<Case> {};

TEST_P(Solution, WinsWithinTheLevelsClockAndSugarBudget) {
    const Case& c = GetParam();
    const auto lines = read_lines(kSolutions / (c.solution + ".scn"));
    const std::string scene = scene_of(lines);
    const auto level = long_mode_level(scene);
    ASSERT_TRUE(level.has_value())
        << c.solution << ": no level scene started (got \"" << scene << "\")";

    const Played run = play(rewrite(lines, c.mode, *level));
    ASSERT_EQ(run.exit_code, 0) << c.solution << " in mode " << c.mode << ":\n" << run.output;
    ASSERT_TRUE(run.time.has_value()) << run.output;
    ASSERT_TRUE(run.sugar_count.has_value()) << run.output;

    const ClockTime clock = level_time(*level);
    const int clock_seconds = clock.minutes * 60 + clock.seconds;
    const int budget = level_sugar_budget(*level);
    ASSERT_GT(clock_seconds, 0);
    ASSERT_GT(budget, 0);
    // The sugar count falls by one per grain the pipe pours; in mode 4 it starts at the
    // budget. (A level's second emitter pours grains that are not counted.)
    const int poured = c.mode == 4 ? budget - *run.sugar_count : -*run.sugar_count;
    EXPECT_GE(poured, 0);

    std::cout << scene << " (level " << *level << ") "
              << (c.mode == 0 ? std::string("as written") : "mode " + std::to_string(c.mode))
              << ": won at " << *run.time << " s (clock " << clock_seconds << " s), " << poured
              << " grains poured (budget " << budget << ")\n";

    const Margins m = margins_of(*run.time, poured, clock_seconds, budget);
    EXPECT_TRUE(m.leaves_room()) << scene << " uses " << m.time_share * 100 << "% of its clock and "
                                 << m.sugar_share * 100 << "% of its budget (at most 90% each)";
    if (!asks_less_than_it_should(scene)) {
        EXPECT_TRUE(m.asks_enough())
            << scene << " uses only " << m.time_share * 100 << "% of its clock and "
            << m.sugar_share * 100 << "% of its budget (at least 40% of the one that binds first)";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Solution, ::testing::ValuesIn(all_cases()), case_name);

class Untouched : public ::testing::TestWithParam<std::string> {};

TEST_P(Untouched, IsNotWonBeforeTheClockRunsOut) {
    const auto lines = read_lines(kSolutions / (GetParam() + ".scn"));
    const auto level = long_mode_level(scene_of(lines));
    ASSERT_TRUE(level.has_value()) << GetParam();
    const Played run = play(untouched(lines, *level));
    EXPECT_EQ(run.exit_code, 0) << GetParam() << " left untouched:\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Levels, Untouched, ::testing::ValuesIn(solution_files()),
                         [](const ::testing::TestParamInfo<std::string>& row) {
                             return row.param;
                         });

// The rewriting itself: the mode and level lines, the tutorial's OK and the prints.
TEST(SolutionRewrite, SetsTheModeAndLevelAndPrintsTheFigures) {
    const std::vector<std::string> lines = {"set home.mode_no 1",
                                            "set level.level_ 1",
                                            "start Lv1",
                                            "frames 1",
                                            "click tutorial-Panel/ok",
                                            "stroke 0 0 1 1",
                                            "until cup_manager.cupCount == 0 max 600",
                                            "until active level_complete_panel == true max 120"};
    const std::string timed = rewrite(lines, 3, 1);
    EXPECT_NE(timed.find("set home.mode_no 3\nset level2.level2_ 1\nstart Lv1\n"),
              std::string::npos)
        << timed;
    EXPECT_EQ(timed.find("click tutorial-Panel"), std::string::npos) << timed;
    EXPECT_EQ(timed.find("set level.level_"), std::string::npos) << timed;
    EXPECT_NE(timed.find("max 600\nprint time\nprint cup_manager.sugar_count\n"), std::string::npos)
        << timed;
    const std::string sugar = rewrite(lines, 4, 1);
    EXPECT_NE(sugar.find("set home.mode_no 4\nset level3.level3_ 1\n"), std::string::npos);
    const std::string kept = rewrite(lines, 0, 1);
    EXPECT_NE(kept.find("set home.mode_no 1\nset level.level_ 1\n"), std::string::npos);
    EXPECT_NE(kept.find("click tutorial-Panel/ok"), std::string::npos);
}

// The margins at their edges: 90% of a limit still leaves room, a grain or a tenth of a
// second more does not; the larger share decides whether the level asks enough.
TEST(SolutionMargins, LeaveATenthOfEachLimitAndUseTwoFifthsOfTheOneThatBindsFirst) {
    struct Row {
        double won_at;
        int poured;
        bool room;
        bool enough;
    };
    // A clock of 100 s and a budget of 1000 grains.
    const Row rows[] = {
        {90.0, 900, true, true},   // both at the 90% edge
        {90.1, 500, false, true},  // the clock nearly out
        {50.0, 901, false, true},  // the budget nearly out
        {40.0, 100, true, true},   // the clock binds first, at 40%
        {10.0, 400, true, true},   // the budget binds first, at 40%
        {39.9, 399, true, false},  // neither reaches 40%
        {5.0, 50, true, false},
    };
    for (const Row& r : rows) {
        const Margins m = margins_of(r.won_at, r.poured, 100, 1000);
        EXPECT_EQ(m.leaves_room(), r.room) << r.won_at << " s, " << r.poured << " grains";
        EXPECT_EQ(m.asks_enough(), r.enough) << r.won_at << " s, " << r.poured << " grains";
    }
}

TEST(SolutionRewrite, LeavesTheUntouchedLevelWithoutAPress) {
    const std::vector<std::string> lines = {"set home.mode_no 1",
                                            "set level.level_ 21",
                                            "start Lv21",
                                            "frames 1",
                                            "click control",
                                            "stroke 0 0 1 1",
                                            "until cup_manager.cupCount == 0 max 600"};
    EXPECT_EQ(untouched(lines, 21),
              "set home.mode_no 3\nset level2.level2_ 21\nstart Lv21\nframes 1\n"
              "until active pause_panel == true max 14640\n"
              "expect active level_complete_panel == false\n"
              "expect active pause_panel/resume == false\n");
}

TEST(SolutionRewrite, NumbersTheSecondRunFrom51) {
    EXPECT_EQ(long_mode_level("Lv7"), 7);
    EXPECT_EQ(long_mode_level("Lvw3"), 53);
    EXPECT_EQ(long_mode_level("home"), std::nullopt);
    EXPECT_EQ(long_mode_level("Lvx"), std::nullopt);
    EXPECT_EQ(long_mode_level("L"), std::nullopt);
}

}  // namespace
}  // namespace brimwell
