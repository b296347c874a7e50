// The one seam between the game and the host activity: its five calls. A failed call throws
// HostError, which ends the game operation that made it.
#pragma once

#include <cstdint>
#include <string>

namespace brimwell {

class HostBridge {
  public:
    // A player is signed in.
    static bool isLogin();
    // Starts sign-in; does not wait for it.
    static void onSignInButtonClicked();
    // The host shows its leaderboards.
    static void onShowLeaderboardsRequested();
    static void submitScoreOnGBoard(std::int32_t score, const std::string& leaderboard);
    // The host removes its splash view.
    static void hideSplashView();
};

}  // namespace brimwell
