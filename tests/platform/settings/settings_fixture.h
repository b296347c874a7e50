// Shared by the settings tests: a private folder for settings files, the platform-log lines
// written during one test, and a fake environment so that no test changes the real one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "support/temp_folder.h"

namespace brimwell {

namespace fs = std::filesystem;

// An environment holding only `vars`.
inline Settings::Environment fake_env(std::map<std::string, std::string> vars = {}) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        ASSERT_TRUE(log::open_file(dir_ / "log.txt"));
    }

    void TearDown() override {
        log::close_file();
        log::set_echo(true);
    }

    // Writes a settings file with `text`, private to its owner unless `mode` says otherwise.
    fs::path write_file(std::string_view text,
                        fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
        const fs::path path = dir_ / "settings.toml";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        fs::permissions(path, mode, fs::perm_options::replace);
        return path;
    }

    // The log lines written so far in this test, without their time stamps.
    std::vector<std::string> log_lines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir_ / "log.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }

    testing::TempFolder folder_{"settings"};
    const fs::path& dir_ = folder_.path();
};

}  // namespace brimwell
