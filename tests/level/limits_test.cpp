// The clock and sugar tables of the timed and sugar-limited modes, row by row as the game's
// design lists them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "level/mode_limits.h"

namespace brimwell {
namespace {

// Ten levels a row, starting at levels 1, 11, ..., 91; clocks as minutes:seconds.
const char* const kClockRows[] = {
    "0:12 0:14 0:16 0:32 0:32 0:20 0:20 0:20 0:18 0:30",
    "0:40 0:20 0:40 0:56 0:30 0:60 1:12 1:22 2:20 2:22",
    "4:02 2:20 4:42 2:12 2:18 3:12 3:16 2:32 2:28 3:16",
    "3:37 3:30 3:22 4:00 4:00 3:00 4:00 2:18 4:00 5:00",
    "5:00 4:00 7:00 2:00 4:00 5:00 5:00 8:00 7:00 6:00",
    "0:38 0:52 1:18 1:27 1:18 1:22 2:00 2:00 2:22 2:42",
    "2:52 1:42 2:42 2:42 2:52 4:00 4:00 4:00 5:00 5:00",
    "5:00 6:00 6:00 7:00 7:00 6:00 7:00 7:00 7:00 6:00",
    "7:00 8:00 7:00 6:00 6:00 6:00 6:00 6:00 7:00 6:00",
    "7:00 7:00 8:00 7:00 7:00 8:00 9:00 9:00 9:00 9:00",
};

// The cells follow the layout of the clock rows, so the cell at row r and column c, both counted
// from 0, belongs to level r * 10 + c + 1. The 258 at row 0, column 3 is the budget of level 4.
const char* const kBudgetRows[] = {
    "74 95 80 258 246 140 142 145 133 220",
    "340 366 340 450 250 500 620 730 1220 1230",
    "1550 1250 2450 1170 1250 1700 1700 1400 1300 1700",
    "1900 1850 2200 2500 2500 2500 2500 1150 2500 3000",
    "2800 2500 3500 1200 2500 2800 2800 3900 3500 3000",
    "300 500 590 600 600 580 1200 1200 1400 1450",
    "1500 600 1400 1400 1800 2800 2800 2800 3000 3000",
    "2900 3200 3200 3500 3500 3200 3500 3500 3500 3000",
    "3500 4000 3500 3500 3500 3500 3500 3500 4000 3500",
    "4000 4000 5000 4000 4000 5000 5000 4500 4500 4500",
};

// Splits a row at whitespace. Extraction skips runs of blanks, so extra spaces used to align a row
// add no empty cells.
std::vector<std::string> words(const char* row) {
    std::istringstream in(row);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

TEST(ModeLimits, EveryLevelHasTheClockOfItsRow) {
    for (int row = 0; row < 10; ++row) {
        const auto cells = words(kClockRows[row]);
        // A row with a missing or extra cell ends the test here, before the column loop can index
        // past the end or compare later levels with their neighbours' values.
        ASSERT_EQ(cells.size(), 10u);
        for (int col = 0; col < 10; ++col) {
            // Levels count from 1 and rows and columns from 0. Row 1, column 5 is level 16, whose
            // cell is "0:60".
            const int n = row * 10 + col + 1;
            const std::string& cell = cells[static_cast<std::size_t>(col)];
            const auto colon = cell.find(':');
            const ClockTime t = level_time(n);
            // Minutes and seconds are compared separately, never as a total, because "0:60" and
            // "1:00" last equally long but are different table entries.
            EXPECT_EQ(t.minutes, std::stoi(cell.substr(0, colon))) << "level " << n;
            EXPECT_EQ(t.seconds, std::stoi(cell.substr(colon + 1))) << "level " << n;
        }
    }
    // Level 16 starts at 0 minutes and 60 seconds, not at 1:00.
    EXPECT_EQ(level_time(16).minutes, 0);
    EXPECT_EQ(level_time(16).seconds, 60);
}

TEST(ModeLimits, EveryLevelHasTheBudgetOfItsRow) {
    for (int row = 0; row < 10; ++row) {
        const auto cells = words(kBudgetRows[row]);
        ASSERT_EQ(cells.size(), 10u);
        for (int col = 0; col < 10; ++col) {
            const int n = row * 10 + col + 1;
            // A budget cell is one whole number, so it converts without being split.
            EXPECT_EQ(level_sugar_budget(n), std::stoi(cells[static_cast<std::size_t>(col)]))
                << "level " << n;
        }
    }
}

TEST(ModeLimits, LevelsOutsideTheTablesHaveNoLimits) {
    // 0 and 101 lie directly outside the valid range of 1 to 100, which catches a bound that is
    // off by one; -1 covers negative levels.
    for (int n : {0, -1, 101}) {
        EXPECT_EQ(level_time(n).minutes, 0) << n;
        EXPECT_EQ(level_time(n).seconds, 0) << n;
        EXPECT_EQ(level_sugar_budget(n), 0) << n;
    }
}

}  // namespace
}  // namespace brimwell
