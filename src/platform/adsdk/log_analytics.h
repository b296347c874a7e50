// The desktop's analytics service: each report is one line of the platform log, with the
// event's name and its one parameter, so a platform with a real service replaces only this.
#pragma once

#include "platform/adsdk/ad_platform.h"
#include "platform/log/log.h"

namespace brimwell::adsdk {

class LogAnalytics : public Analytics {
  public:
    void custom_event(const std::string& event, const std::string& parameter,
                      const std::string& value) override {
        log::write("analytics " + event + " " + parameter + "=" + value);
    }
};

}  // namespace brimwell::adsdk
