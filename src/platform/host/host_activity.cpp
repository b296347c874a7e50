/*
 * Holds the one installed host as a plain, unowned pointer, with NullHost answering while it is
 * null.
 */
#include "platform/host/host_activity.h"

namespace brimwell {

HostValue NullHost::call(std::string_view method, const std::vector<HostValue>&) {
    // HostBridge::isLogin throws on any result that is not a bool.
    if (method == "isLogin") return false;
    return {};
}

namespace host {
namespace {
HostActivity* installed = nullptr;
}

void install(HostActivity* activity) {
    installed = activity;
}

HostActivity& current() {
    static NullHost none;
    return installed != nullptr ? *installed : none;
}

}  // namespace host
}  // namespace brimwell
