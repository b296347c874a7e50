/*
 * Turns typed calls into calls by name on the current host, fetched afresh each time, so a newly
 * installed host answers the next call.
 */
#include "platform/host/host_bridge.h"

#include "platform/host/host_activity.h"

namespace brimwell {

bool HostBridge::isLogin() {
    const HostValue v = host::current().call("isLogin", {});
    // An empty or integer result is not taken as false; it throws below.
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    throw HostError("isLogin gave no boolean");
}

void HostBridge::onSignInButtonClicked() {
    host::current().call("onSignInButtonClicked", {});
}

void HostBridge::onShowLeaderboardsRequested() {
    host::current().call("onShowLeaderboardsRequested", {});
}

void HostBridge::submitScoreOnGBoard(std::int32_t score, const std::string& leaderboard) {
    // Arguments go by position: the score first, then the leaderboard.
    host::current().call("submitScoreOnGBoard", {score, leaderboard});
}

void HostBridge::hideSplashView() {
    host::current().call("hideSplashView", {});
}

}  // namespace brimwell
