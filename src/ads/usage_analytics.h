// Usage_Analytics: the ad wrappers' reports of each load, show and callback, each sent as one
// custom event of the platform's analytics service (on the desktop, one log line).
#pragma once

#include <string>

namespace brimwell {

class Usage_Analytics {
  public:
    // The fixed event name of ad callbacks, and the one parameter that carries the text.
    static constexpr const char* kAdEvent = "ad_callback";
    static constexpr const char* kParameter = "AdUnitID_ANDROID";

    static void report(const std::string& text);
};

}  // namespace brimwell
