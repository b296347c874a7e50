// The scenario runner, driven in-process on a small registry of its own.
#include "app/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/app.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

// Counts its updates by `step` into a class-wide value; `reset` and `pause` are buttons.
class Counter : public Component {
  public:
    // Static, so the registry can take its address without an object; it therefore outlives each
    // App and has to be put back between tests.
    static inline std::int32_t total = 0;
    static inline bool paused = false;
    // The counter scene gives its object on `board` a step of 2, so the totals in the tests below
    // grow by 2 a frame and not by this default.
    std::int32_t step = 1;

    void reset() { total = 0; }
    void pause() { engine().set_time_scale(0); }
    // Gives the tests an operation that throws, to show that the error ends up in the log while
    // the script goes on.
    void boom() { throw std::runtime_error("boom"); }

  protected:
    void update() override { total += step; }
};

// Built once, on the first call, and shared by every test. The names given here are the ones
// scripts use: fields and operations belong to a Counter object, while values are bound to the
// class-wide variables.
const Registry& test_registry() {
    static const Registry r = [] {
        Registry reg;
        reg.add<Counter>("Counter")
            .field("step", &Counter::step)
            .op("reset", &Counter::reset)
            .op("pause", &Counter::pause)
            .op("boom", &Counter::boom);
        reg.value("Counter.total", &Counter::total);
        reg.value("Counter.paused", &Counter::paused);
        return reg;
    }();
    return r;
}

struct Result {
    int code;
    std::string out;
    std::string err;
};

class RunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Counter's statics keep what the previous test left in them, so they go back to their
        // starting values first.
        test_registry().reset_values();
        log::set_echo(false);
    }
    void TearDown() override {
        log::close_file();
        log::set_echo(true);
    }

    // Plays the script on a new App and returns the exit code with both streams. Runs within one
    // test share the preference and settings files, and the registry's values are not reset in
    // between. The name test.scn is what error messages put before the line number.
    Result run(const std::string& script) {
        AppOptions o;
        o.data_dir = std::string(BRIMWELL_SOURCE_DIR) + "/tests/fixtures/runner";
        o.prefs_file = dir_ / "prefs.db";
        o.settings_file = dir_ / "settings.toml";
        App app(test_registry(), o);
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = run_scenario(app, in, "test.scn", out, err);
        return {code, out.str(), err.str()};
    }

    testing::TempFolder folder_{"runner"};
    // Refers into folder_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const std::filesystem::path& dir_ = folder_.path();
};

TEST_F(RunnerTest, PrintsValuesAsTheGameHoldsThem) {
    const Result r =
        run("# a comment\n"
            "start counter\n"
            "frames 3\n"
            "print Counter.total\n"
            "print scene\n"
            "print frame\n"
            "print timescale\n"
            "print active board/hidden\n"
            "print active nowhere\n"
            "print position board/hidden\n"
            "print field board Counter.step\n"
            "pref-int starkey 15\n"
            "pref-text language_select english\n"
            "print pref starkey\n"
            "print pref language_select\n"
            "print has-pref starkey\n"
            "print has-pref key\n"
            "set settings.smtp.password hunter2\n"
            "print settings.smtp.password\n");
    EXPECT_EQ(r.code, kScenarioPassed) << r.err;
    // Three frames at the scene's step of 2 make the total 6. The password was set just before,
    // yet it prints as (hidden). An object that does not exist counts as inactive, not as an
    // error.
    EXPECT_EQ(r.out,
              "Counter.total = 6\n"
              "scene = counter\n"
              "frame = 3\n"
              "timescale = 1\n"
              "active board/hidden = false\n"
              "active nowhere = false\n"
              "position board/hidden = 1 2.5 0\n"
              "field board Counter.step = 2\n"
              "pref starkey = 15\n"
              "pref language_select = english\n"
              "has-pref starkey = true\n"
              "has-pref key = false\n"
              "settings.smtp.password = (hidden)\n");
}

// Half a second is 30 frames, so a frame is 1/60 s and the total stands at 60. Reaching 100 takes
// 20 more frames, hence frame 50. The last `until` already holds when it is reached, so it must
// run no frame: a single one would turn 7 into 9.
TEST_F(RunnerTest, SecondsAndUntilRunFramesOfGameTime) {
    const Result r =
        run("start counter\n"
            "seconds 0.5\n"
            "expect frame == 30\n"
            "expect time == 0.5\n"
            "until Counter.total >= 100\n"
            "expect Counter.total == 100\n"
            "expect frame == 50\n"
            "set Counter.total 7\n"
            "until Counter.total == 7\n"
            "expect frame == 50\n");
    EXPECT_EQ(r.code, kScenarioPassed) << r.err;
}

// Five frames make 5/60 s, which prints as 0.083333336 in single precision. With the time scale at
// 0 the two further frames add nothing to it. The exception from boom is logged and does not stop
// the script, so the run still passes.
TEST_F(RunnerTest, CallReachesTheOperationAsAButtonWould) {
    const Result r =
        run("start counter\n"
            "frames 5\n"
            "call Counter.reset\n"
            "expect Counter.total == 0\n"
            "call Counter.pause\n"
            "expect timescale == 0\n"
            "frames 2\n"
            "expect time == 0.083333336\n"
            "call Counter.boom\n"
            "expect log == Error boom\n");
    EXPECT_EQ(r.code, kScenarioPassed) << r.err;
}

TEST_F(RunnerTest, ExitCodesTellFailuresFromErrors) {
    struct Case {
        const char* script;
        int code;
        const char* message;  // part of what goes to err
    };
    // The first four scripts are well formed but a condition does not come true, which is a
    // failure; the others cannot be carried out, which is an error. So `scene == elsewhere` merely
    // fails, while `scene < 3` is an error because ordering needs numbers. After a pause `seconds
    // 1` could never finish, so it has to give up.
    const Case cases[] = {
        {"start counter\nexpect Counter.total == 1\n", kScenarioFailed, "test.scn:2: failed"},
        {"start counter\nuntil Counter.total == -1 max 10\n", kScenarioFailed, "within 10 frames"},
        {"start counter\ncall Counter.pause\nseconds 1\n", kScenarioFailed, "stood still"},
        {"start counter\nexpect scene == elsewhere\n", kScenarioFailed, "(got counter)"},
        {"jump 3\n", kScenarioError, "unknown command"},
        {"start counter\nload\n", kScenarioError, "load: missing argument (load SCENE)"},
        {"start counter\npress 1\n", kScenarioError, "press: missing argument (press X Y)"},
        {"start counter\nprint position nowhere\n", kScenarioError, "no object at"},
        {"start counter\nprint colour\n", kScenarioError, "unknown WHAT"},
        {"start counter\nset Counter.total many\n", kScenarioError, "does not fit"},
        {"start counter\ncall Counter.fly\n", kScenarioError, "no operation fly"},
        {"start counter\nexpect scene < 3\n", kScenarioError, "not a number"},
        {"pref-int starkey 1.5\n", kScenarioError, "32-bit integer"},
        {"start counter\nload nowhere\n", kScenarioError, "cannot load scene"},
        {"start counter\nclick board\n", kScenarioError, "no main camera"},
        {"start counter\nshot /tmp/x.png\n", kScenarioError, "expected the sprite catalogue"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.script);
        EXPECT_EQ(r.code, c.code) << c.script << r.err;
        // Only a part of the message is compared, so the rest of its wording can change without
        // breaking the case.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " gave: " << r.err;
    }
}

// Every number is checked before it is used: out of range it is an error of its line (exit 2),
// never a crash, a wrapped cast or an allocation past the memory.
TEST_F(RunnerTest, NumbersOutOfRangeAreErrorsOfTheirLine) {
    // Each line breaks one limit: 1e39 is a finite double but too large for a float, 99999999999
    // is past the 32-bit maximum of 2147483647, and nan compares false with every bound, so a
    // plain range test would let it through.
    const char* lines[] = {
        "print pref-entry key 1e300",
        "print pref-entry key -1",
        "pref-ints key 1e12",
        "pref-ints key 50 1e300",
        "pref-int starkey 1e300",
        "pref-int starkey nan",
        "frames 1e300",
        "frames inf",
        "frames -1",
        "frames 2.5",
        "seconds 1e300",
        "seconds nan",
        "seconds -1",
        "until frame == 3 max 1e300",
        "press 1e300 0",
        "move 0 inf",
        "stroke 0 0 1e39 0",
        "set Counter.total 99999999999",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const Result r = run(std::string("start counter\n# a comment\n") + line + "\n");
        EXPECT_EQ(r.code, kScenarioError) << r.err;
        EXPECT_EQ(r.err.rfind("test.scn:3: error: ", 0), 0u) << r.err;
    }
    // The bounds themselves still run.
    const Result r =
        run("start counter\npref-ints key 100 99\nexpect pref-entry key 99 == 1\n"
            "expect pref-entry key 2147483647 == none\nframes 0\nseconds 0\n");
    // Index 99 is the last of the 100 entries. Index 2147483647 is a valid number past the end of
    // the list, so it reads as none and is no error.
    EXPECT_EQ(r.code, kScenarioPassed) << r.err;
}

// An unknown command lists every command with its arguments, one a line; the README's table
// of commands shows exactly that list.
TEST_F(RunnerTest, AnUnknownCommandListsTheCommandsTheReadmeShows) {
    const Result r = run("start counter\njump 3\n");
    ASSERT_EQ(r.code, kScenarioError);
    const std::string head = "test.scn:2: error: unknown command \"jump\"; the commands are:\n";
    // Fatal if it does not hold, because the substr below needs err to be at least as long as
    // head.
    ASSERT_EQ(r.err.rfind(head, 0), 0u) << r.err;
    std::vector<std::string> listed;
    std::istringstream lines(r.err.substr(head.size()));
    for (std::string l; std::getline(lines, l);) {
        ASSERT_EQ(l.rfind("  ", 0), 0u) << l;
        listed.push_back(l.substr(2));
    }

    // The first column of the README's table: `COMMAND ARGS` cells, one or more a row.
    std::ifstream readme(std::string(BRIMWELL_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme) << "README.md";
    std::vector<std::string> documented;
    bool in_section = false;
    for (std::string l; std::getline(readme, l);) {
        // Each second-level heading sets the flag anew, so the section ends at the next one; a
        // `### ` heading does not match and leaves it alone.
        if (l.rfind("## ", 0) == 0) in_section = l == "## The headless scenario runner";
        if (!in_section || l.rfind("| `", 0) != 0) continue;
        // Skips the leading bar and space and stops before the next " |": the row "| `frames N` |
        // text |" gives "`frames N`".
        const std::string cell = l.substr(2, l.find(" |", 2) - 2);
        // Takes the backticks in pairs, so a cell holding `a`, `b` yields a and then b; the text
        // between pairs is dropped.
        for (std::size_t at = cell.find('`'); at != std::string::npos;) {
            const std::size_t end = cell.find('`', at + 1);
            documented.push_back(cell.substr(at + 1, end - at - 1));
            at = cell.find('`', end + 1);
        }
    }
    // Sorted because the two lists may differ in order. Duplicates stay, so a command listed twice
    // on one side only still shows up as a difference.
    std::sort(listed.begin(), listed.end());
    std::sort(documented.begin(), documented.end());
    EXPECT_EQ(listed, documented);
    // Two empty lists would be equal as well; the minimum keeps the comparison from passing on
    // nothing.
    EXPECT_GE(listed.size(), 20u);
}

// `start` without a name opens the scene called start and sets the frame count back to 0 after the
// four frames. The object `app` found there must still be active after `load counter`, so it
// outlives a scene change.
TEST_F(RunnerTest, StartOpensTheStartUpSceneAndBeginsAfresh) {
    const Result r =
        run("start counter\n"
            "frames 4\n"
            "start\n"
            "expect scene == start\n"
            "expect frame == 0\n"
            "expect active app == true\n"
            "load counter\n"
            "expect active app == true\n");
    EXPECT_EQ(r.code, kScenarioPassed) << r.err;
}

TEST_F(RunnerTest, BackKeyCountsInTheNextFrameOnly) {
    const Result r = run("start counter\nkey back\nframes 1\n");
    EXPECT_EQ(r.code, kScenarioPassed) << r.err;
}

}  // namespace
}  // namespace brimwell
