// A fresh folder under the system's temp folder for one test, "brimwell-STEM-XXXXXX" (made by
// mkdtemp, so that tests running side by side never share one), removed with everything in it
// when the helper goes. The test programs' one way to get a folder of their own.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brimwell::testing {

class TempFolder {
  public:
    explicit TempFolder(std::string_view stem = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("brimwell-" + std::string(stem) + "-XXXXXX"))
                .string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make the temporary folder " + pattern + ": " +
                                     std::strerror(errno));
        }
        path_ = pattern;
    }
    ~TempFolder() {
        // A test may have taken the owner's rights away to see a write fail.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rest) const {
        return path_ / rest;
    }

    // Removes everything in the folder, keeping the folder.
    void clear() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path());
    }

  private:
    std::filesystem::path path_;
};

}  // namespace brimwell::testing
