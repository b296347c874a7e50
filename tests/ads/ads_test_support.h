// What the ad engine's tests share: a registry of the ads components, and a recorder of the
// engine's five notifications by name, in the order raised.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ads/ad_engine.h"
#include "ads/register.h"
#include "platform/engine/registry.h"

namespace brimwell {

inline const Registry& ads_registry() {
    static const Registry r = [] {
        Registry reg;
        register_ads_components(reg);
        return reg;
    }();
    return r;
}

// Every notification, recorded by name in the order raised.
struct Recorder {
    struct Hook {
        Notification* notification;
        Notification::Token token;
    };
    std::vector<std::string> raised;
    std::vector<Hook> hooks;

    Recorder() {
        listen(AdEngine::OnInterLoadingAd, "OnInterLoadingAd");
        listen(AdEngine::OnInterAdLoaded, "OnInterAdLoaded");
        listen(AdEngine::OnLoadingAd, "OnLoadingAd");
        listen(AdEngine::OnAdLoaded, "OnAdLoaded");
        listen(AdEngine::OnSorryPrompt, "OnSorryPrompt");
    }
    ~Recorder() {
        for (const Hook& h : hooks)
            h.notification->remove(h.token);
    }
    void listen(Notification& n, std::string name) {
        hooks.push_back({&n, n.add([this, name] { raised.push_back(name); })});
    }
    std::vector<std::string> take() { return std::exchange(raised, {}); }
};

}  // namespace brimwell
