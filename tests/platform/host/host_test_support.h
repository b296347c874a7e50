// A folder of its own for each host test, with the desktop host's file in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/log.h"
#include "support/temp_folder.h"

namespace brimwell::host_testing {

namespace fs = std::filesystem;

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        file = dir / "prefs.host.db";
    }

    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    brimwell::testing::TempFolder folder{"host"};
    const fs::path& dir = folder.path();
    fs::path file;
};

}  // namespace brimwell::host_testing
