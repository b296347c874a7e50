// The ad engine's notifications: lists of callbacks that handlers join and leave, also while
// the notification is being raised.
#include "ads/notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"

namespace brimwell {
namespace {

TEST(Notification, RaisingWithNoHandlerDoesNothing) {
    Notification n;
    EXPECT_NO_THROW(n.raise());
    EXPECT_EQ(n.size(), 0u);
}

TEST(Notification, HandlersRunInTheOrderAddedUntilRemoved) {
    Notification n;
    std::vector<int> calls;
    const auto a = n.add([&] { calls.push_back(1); });
    n.add([&] { calls.push_back(2); });
    n.raise();
    n.remove(a);
    n.remove(a);  // removing twice is harmless
    n.raise();
    // The first raise appends 1 and 2, and the second, after the removal, only 2. That gives {1,
    // 2, 2}: a second remove of the same token leaves the other handler in place.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(Notification, AHandlerMayRemoveItselfOrOthersWhileItIsRaised) {
    Notification n;
    std::vector<std::string> calls;
    // Both tokens are declared ahead of the handlers because the first lambda captures them by
    // reference and reads them only when raised, by which time add has filled them in.
    Notification::Token self = 0, later = 0;
    self = n.add([&] {
        calls.push_back("once");
        n.remove(self);
        n.remove(later);
    });
    later = n.add([&] { calls.push_back("removed before its turn"); });
    n.add([&] {
        calls.push_back("added during the raise is not called in it");
        // Each raise adds one more "late". The one from the first raise runs in the second, and
        // the one added in the second is not called there, so "late" appears once below.
        n.add([&] { calls.push_back("late"); });
    });
    n.raise();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"once", "added during the raise is not called in it"}));
    calls.clear();
    n.raise();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"added during the raise is not called in it", "late"}));
}

TEST(Notification, AThrowingHandlerIsLoggedAndTheRestStillRun) {
    log::set_echo(false);
    Notification n;
    int after = 0;
    n.add([] { throw std::runtime_error("no prompt"); });
    // An int does not derive from std::exception, so a handler for that type alone would let this
    // one escape from raise.
    n.add([] { throw 7; });
    n.add([&] { ++after; });
    EXPECT_NO_THROW(n.raise());
    EXPECT_EQ(after, 1);
    EXPECT_NE(log::last_line().find("Error"), std::string::npos);
}

}  // namespace
}  // namespace brimwell
