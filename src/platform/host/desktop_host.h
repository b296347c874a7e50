// The desktop host: the host activity of our own that stands behind the game on a desktop, in
// place of the phone app's activity. Its local player is signed in once the game started
// sign-in, and stays signed in across runs; it keeps each leaderboard's best score; it shows
// its leaderboards and its start-up splash as the render system's screen overlay. Its sign-in
// and scores live in its own SQLite file beside the preference store (HostRecords), never in
// the game's preference keys. A switch makes every call fail, for the game's failure paths.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/host/host_activity.h"
#include "platform/host/host_overlay.h"
#include "platform/host/host_records.h"

namespace brimwell {

struct DesktopHostConfig {
    // The local player's name, asked at each sign-in (the [host] player_name setting); an
    // empty name signs in as "Player".
    std::function<std::string()> player_name;
    // True makes every call fail with HostError (the [host] fail setting), asked at each call.
    std::function<bool()> failing;
    // Today's date as the scores keep it, "YYYY-MM-DD"; empty: the UTC date of the clock.
    std::function<std::string()> today;
};

class DesktopHost : public HostActivity {
  public:
    DesktopHost(std::unique_ptr<HostRecords> records, DesktopHostConfig config = {});

    // The five methods of the phone's host activity: "isLogin", "onSignInButtonClicked",
    // "onShowLeaderboardsRequested", "submitScoreOnGBoard" (32-bit score, leaderboard name)
    // and "hideSplashView". Throws HostError for an unknown method, arguments of another kind,
    // a failing switch or a records file that refuses the write.
    HostValue call(std::string_view method, const std::vector<HostValue>& args) override;

    // The splash, shown while the app starts up, until "hideSplashView".
    void show_splash() { overlay_.show_splash(); }
    // The app (re)starts: nothing of an earlier run stays on the screen, and the splash shows
    // when the app opens on its start-up scene, whose controller has it removed.
    void app_started(bool at_startup_scene);

    // What the render system draws above the game and the input system hands presses to.
    HostOverlay& overlay() { return overlay_; }
    HostRecords& records() { return *records_; }

  private:
    std::unique_ptr<HostRecords> records_;
    DesktopHostConfig config_;
    HostOverlay overlay_;
};

// The desktop host's file for a preference store at `prefs_file`: beside it, named after it
// ("prefs.db" gives "prefs.host.db"), so that every store has a host file of its own.
std::filesystem::path host_file_beside(const std::filesystem::path& prefs_file);

// Today's UTC date, "YYYY-MM-DD".
std::string utc_today();

}  // namespace brimwell
