// Internet reachability as the ad engine asks it: pinned by the scenario runner and tests, and
// on the desktop any network interface other than loopback that is up.
#include "platform/net/reachability.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace brimwell {
namespace {

TEST(Reachability, APinnedAnswerHoldsUntilReleased) {
    const bool platform = net::internet_reachable();
    net::set_internet_override(false);
    EXPECT_FALSE(net::internet_reachable());
    net::set_internet_override(true);
    EXPECT_TRUE(net::internet_reachable());
    net::set_internet_override(std::nullopt);
    EXPECT_EQ(net::internet_reachable(), platform);
}

// Brings the loopback interface of the current network namespace up.
bool loopback_up() {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return false;
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(s, SIOCGIFFLAGS, &req) == 0;
    req.ifr_flags |= IFF_UP;
    ok = ok && ioctl(s, SIOCSIFFLAGS, &req) == 0;
    close(s);
    return ok;
}

TEST(Reachability, LoopbackAloneIsNoInternet) {
    // A child in a network namespace of its own, which holds only the loopback interface.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNET) != 0) _exit(77);
        if (net::internet_reachable()) _exit(1);  // loopback down
        if (!loopback_up()) _exit(78);
        _exit(net::internet_reachable() ? 2 : 0);  // loopback up, with 127.0.0.1
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespaces for this user";
    if (WEXITSTATUS(status) == 78) GTEST_SKIP() << "cannot bring loopback up here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace brimwell
