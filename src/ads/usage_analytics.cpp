/*
 * Sends each report's text as the single parameter of one fixed-name event.
 */
#include "ads/usage_analytics.h"

#include "platform/adsdk/ad_platform.h"

namespace brimwell {

void Usage_Analytics::report(const std::string& text) {
    adsdk::current().analytics().custom_event(kAdEvent, kParameter, text);
}

}  // namespace brimwell
