#include "ads/ad_loading.h"

#include "ads/ad_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/net/reachability.h"

namespace brimwell {
namespace {

void show(const Handle<GameObject>& prompt, bool shown) {
    if (prompt) prompt->set_active(shown);
}

}  // namespace

void AdLoading::start() {
    // Only the first owner outlives its scene. Every later scene that holds prompts brings an
    // owner of its own, which stays with that scene: were each to survive, every scene load
    // would add one more owner for good, each opening its own copy of the prompts.
    if (!instance) {
        instance = game_object().get_handle<AdLoading>();
        engine().dont_destroy_on_load(game_object());
    }
}

void AdLoading::on_enable() {
    if (tokens_[0] != 0) return;
    tokens_ = {AdEngine::OnLoadingAd.add([this] { EnableAdPrompt(); }),
               AdEngine::OnAdLoaded.add([this] { DisableAdPrompt(); }),
               AdEngine::OnSorryPrompt.add([this] { EnableSorryPrompt(); }),
               AdEngine::OnInterLoadingAd.add([this] { EnableInterAdPrompt(); }),
               AdEngine::OnInterAdLoaded.add([this] { DisableInterAdPrompt(); })};
}

void AdLoading::on_disable() {
    unsubscribe();
}

void AdLoading::on_destroy() {
    // The notifications outlive every scene: no handler may stay behind its object.
    unsubscribe();
}

void AdLoading::unsubscribe() {
    if (tokens_[0] == 0) return;
    AdEngine::OnLoadingAd.remove(tokens_[0]);
    AdEngine::OnAdLoaded.remove(tokens_[1]);
    AdEngine::OnSorryPrompt.remove(tokens_[2]);
    AdEngine::OnInterLoadingAd.remove(tokens_[3]);
    AdEngine::OnInterAdLoaded.remove(tokens_[4]);
    tokens_ = {};
}

void AdLoading::EnableAdPrompt() {
    show(LoadingPrompt, true);
}

void AdLoading::DisableAdPrompt() {
    show(LoadingPrompt, false);
}

void AdLoading::EnableSorryPrompt() {
    show(SorryPrompt, true);
}

void AdLoading::SorryOk() {
    show(SorryPrompt, false);
}

void AdLoading::EnableInterAdPrompt() {
    if (net::internet_reachable()) show(InterLoadingPrompt, true);
}

void AdLoading::DisableInterAdPrompt() {
    show(InterLoadingPrompt, false);
}

void register_ad_loading(Registry& r) {
    r.add<AdLoading>("AdLoading")
        .field("LoadingPrompt", &AdLoading::LoadingPrompt)
        .field("SorryPrompt", &AdLoading::SorryPrompt)
        .field("InterLoadingPrompt", &AdLoading::InterLoadingPrompt)
        .op("EnableAdPrompt", &AdLoading::EnableAdPrompt)
        .op("DisableAdPrompt", &AdLoading::DisableAdPrompt)
        .op("EnableSorryPrompt", &AdLoading::EnableSorryPrompt)
        .op("SorryOk", &AdLoading::SorryOk)
        .op("EnableInterAdPrompt", &AdLoading::EnableInterAdPrompt)
        .op("DisableInterAdPrompt", &AdLoading::DisableInterAdPrompt);
}

}  // namespace brimwell
