// The platform services the engine offers to scripts that are not part of the game world:
// opening an address with the platform's handler and keeping the screen awake. The desktop
// backend hands addresses to xdg-open; the headless backend only records them.
#pragma once

#include <string>
#include <vector>

namespace brimwell {

class Services {
  public:
    virtual ~Services() = default;
    // Opens an http or https address; the engine has checked the scheme already.
    virtual bool open_url(const std::string& url) = 0;
    virtual void keep_screen_awake(bool on) = 0;
};

// Records what was asked, does nothing else: used headless and in tests.
class HeadlessServices : public Services {
  public:
    bool open_url(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void keep_screen_awake(bool on) override { screen_awake = on; }

    std::vector<std::string> opened;
    bool screen_awake = false;
};

// Opens addresses with xdg-open (no shell involved) and keeps the screen awake through SDL
// when a window exists.
class DesktopServices : public Services {
  public:
    bool open_url(const std::string& url) override;
    void keep_screen_awake(bool on) override;
};

}  // namespace brimwell
