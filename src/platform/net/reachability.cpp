/*
 * Answers with the pinned value if there is one, otherwise walks the system's interface list
 * afresh on each call, sending nothing over the network.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace brimwell::net {
namespace {
std::optional<bool> pinned;
}

void set_internet_override(std::optional<bool> reachable) {
    pinned = reachable;
}

bool internet_reachable() {
    if (pinned) return *pinned;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
        // An interface without an address is listed with a null pointer here.
        if (a->ifa_addr == nullptr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        // One match is enough and ends the loop.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

}  // namespace brimwell::net
