// The host activity: the app's own activity around the game on a phone, which owns sign-in,
// the leaderboards and the splash view. The game calls its instance methods by name; on the
// desktop a host of our own answers them (DesktopHost), on Android the JNI host forwards them
// (JniHost): its call() looks up "com.games.apps.main.MainPanelActivity", reads its static
// "ctx", calls the method, and releases both references (the activity first), turning a Java
// exception into HostError; host::install() puts either behind the game's HostBridge.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brimwell {

// An argument or a result of a host call: nothing, a boolean, a 32-bit int or a text.
using HostValue = std::variant<std::monostate, bool, std::int32_t, std::string>;

// A host call that failed; it ends the operation that made it.
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class HostActivity {
  public:
    virtual ~HostActivity() = default;
    // Calls the host's instance method `method` with `args`, in order. Throws HostError when
    // the host is missing, the method unknown or the call fails.
    virtual HostValue call(std::string_view method, const std::vector<HostValue>& args) = 0;
};

// A platform without a host activity: nobody is signed in and the other calls do nothing.
class NullHost : public HostActivity {
  public:
    HostValue call(std::string_view method, const std::vector<HostValue>& args) override;
};

namespace host {
// Makes `activity` the host the game talks to (the caller keeps it alive); nullptr goes back
// to the NullHost.
void install(HostActivity* activity);
HostActivity& current();
}  // namespace host

}  // namespace brimwell
