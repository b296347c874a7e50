// The frame-time figures written with --stats: a header, then one line a frame that the
// scenario ran, with the live grains and bodies of that frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/frame_meter.h"
#include "app/game.h"
#include "app/runner.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

TEST(FrameMeter, WritesOneLineAFrameWithTheGrainsPouringAndNothingHeadlessWithoutStats) {
    const testing::TempFolder folder("meter");
    const fs::path& dir = folder.path();
    log::set_echo(false);
    game_registry().reset_values();
    AppOptions o;
    o.data_dir = fs::path(BRIMWELL_SOURCE_DIR) / "data";
    o.prefs_file = dir / "prefs.db";
    o.settings_file = dir / "settings.toml";
    {
        App plain(game_registry(), o);
        EXPECT_EQ(plain.frame_meter(), nullptr);
    }
    o.stats_file = dir / "stats.txt";
    {
        App app(game_registry(), o);
        ASSERT_NE(app.frame_meter(), nullptr);
        std::istringstream script(
            "set home.mode_no 1\nset level.level_ 2\nstart Lv2\nframes 300\n");
        std::ostringstream out, err;
        ASSERT_EQ(run_scenario(app, script, "meter.scn", out, err), 0) << err.str();
    }
    std::ifstream in(dir / "stats.txt");
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(
        header,
        "frame physics_ms scripts_ms drawing_ms present_ms waiting_ms grains bodies box2d_ms");
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;)
            row.push_back(v);
        ASSERT_EQ(row.size(), 9u) << line;
        rows.push_back(row);
    }
    // Every frame has its line, the last one too (written with no waiting: nothing follows it).
    ASSERT_GE(rows.size(), 300u);
    EXPECT_LE(rows.size(), 301u);
    EXPECT_EQ(rows.back()[5], 0);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], rows[i - 1][0] + 1) << "frame numbers follow each other";
        for (int c = 1; c <= 5; ++c)
            EXPECT_GE(rows[i][c], 0) << "column " << c;
        // Headless, nothing is presented to a window.
        EXPECT_EQ(rows[i][4], 0);
        // Box2D's step is part of the physics.
        EXPECT_GE(rows[i][8], 0);
        EXPECT_LE(rows[i][8], rows[i][1] + 0.01);
    }
    // Five seconds into a level the pipe has been pouring: grains live, each a body.
    EXPECT_GT(rows.back()[6], 5);
    EXPECT_GE(rows.back()[7], rows.back()[6]);
    log::close_file();
    log::set_echo(true);
}

}  // namespace
}  // namespace brimwell
