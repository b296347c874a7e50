// The JNI host: the host activity of the Android app, reached through the JVM the app runs in.
// Each call looks up the activity's class by name, reads its static "ctx", calls the named
// instance method on it and releases both references again (the activity first); nothing is
// cached between calls. A call that fails throws HostError, with any Java exception described
// into the log and cleared, so the game sees the same failure as from any other host.
#pragma once

#include <jni.h>

#include <string>
#include <thread>

#include "platform/host/host_activity.h"

namespace brimwell {

struct JniHostConfig {
    // The host activity's class in JNI form; the app's own unless a test names another.
    std::string class_name = "com/games/apps/main/MainPanelActivity";
};

class JniHost : public HostActivity {
  public:
    // Binds the host to `vm` on the calling thread, the game's main thread: a thread the JVM
    // does not know yet is attached once, here, and detached again when the host goes (on that
    // thread). Throws HostError when `vm` is null or the thread cannot be attached.
    explicit JniHost(JavaVM* vm, JniHostConfig config = {});
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // "isLogin" (gives a boolean), "onSignInButtonClicked", "onShowLeaderboardsRequested",
    // "submitScoreOnGBoard" (a 32-bit score and the leaderboard's name) and "hideSplashView".
    // Throws HostError for another method, arguments of another kind, a call off the main
    // thread, or a call that fails in the JVM (the class, "ctx" or the method missing, "ctx"
    // null, the method throwing). Every path leaves no local reference and no exception
    // pending behind it. Costs a class lookup, two member lookups and the call itself.
    HostValue call(std::string_view method, const std::vector<HostValue>& args) override;

  private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_here_ = false;
    std::thread::id thread_;
    JniHostConfig config_;
};

}  // namespace brimwell
