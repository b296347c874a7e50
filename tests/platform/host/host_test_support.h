// A folder of its own for each host test, with the desktop host's file in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/log.h"

namespace brimwell::host_testing {

namespace fs = std::filesystem;

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("brimwell-host-" + std::to_string(getpid())) /
              (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.host.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path dir;
    fs::path file;
};

}  // namespace brimwell::host_testing
