// The ad networks and the analytics service of the platform the game runs on, as one set. The
// app installs the desktop's house networks; tests and the scenario runner install the scripted
// ones. Until one is installed a null set answers: no network ever becomes ready, so no ad is
// ever requested or shown, and analytics reports go nowhere.
#pragma once

#include <functional>
#include <string>

#include "platform/adsdk/network_a.h"
#include "platform/adsdk/network_f.h"
#include "platform/adsdk/network_u.h"

namespace brimwell::adsdk {

// Where usage reports go: one custom event with one parameter.
class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void custom_event(const std::string& event, const std::string& parameter,
                              const std::string& value) = 0;
};

class AdPlatform {
  public:
    virtual ~AdPlatform() = default;
    virtual NetworkU& network_u() = 0;
    virtual NetworkF& network_f() = 0;
    virtual NetworkA& network_a() = 0;
    virtual Analytics& analytics() = 0;
    // The platform's social sign-in of the local player; `answer` hears success or failure
    // at a later poll (or never, on a platform without one).
    virtual void authenticate(std::function<void(bool success)> answer) = 0;
    // Delivers the answers that are due; called once a frame on the main thread with the
    // frame's unscaled length in seconds.
    virtual void poll(float dt) = 0;
};

// Makes `platform` the current set (the caller keeps it alive; nullptr: the null set).
void install(AdPlatform* platform);
AdPlatform& current();

}  // namespace brimwell::adsdk
