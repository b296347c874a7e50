// The headless scenario runner: reads a scenario, one command a line, drives the App frame by
// frame at a fixed 60 frames per second of game time, and prints "NAME = VALUE" for every
// `print`. Exit codes: 0 when every expectation held, 1 when one failed (the message says
// which line), 2 for an error in the scenario or the data.
#pragma once

#include <iosfwd>
#include <string>

namespace brimwell {

class App;

inline constexpr int kScenarioPassed = 0;
inline constexpr int kScenarioFailed = 1;
inline constexpr int kScenarioError = 2;

// Runs the scenario read from `script` (named `name` in messages). Prints go to `out`,
// failures and errors to `err`.
int run_scenario(App& app, std::istream& script, const std::string& name, std::ostream& out,
                 std::ostream& err);

}  // namespace brimwell
