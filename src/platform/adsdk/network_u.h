// Network U as the game drives it: its SDK's initialisation and readiness flag, its banner, and
// the loading and showing of a placement whose answers come to a listener. The network-U manager
// of the ad engine stands on this; answers are delivered on the main thread, in a later frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace brimwell::adsdk {

// How a shown placement ended.
enum class ShowCompletion { completed, skipped, unknown };

// Where network U puts its banner.
enum class BannerPlaceU { top_center, bottom_center };

// The answers to a load or a show of one placement.
class UListener {
  public:
    virtual ~UListener() = default;
    virtual void ad_loaded(const std::string& placement) = 0;
    virtual void ad_failed_to_load(const std::string& placement, const std::string& error,
                                   const std::string& message) = 0;
    virtual void show_failure(const std::string& placement, const std::string& error,
                              const std::string& message) = 0;
    virtual void show_start(const std::string& placement) = 0;
    virtual void show_click(const std::string& placement) = 0;
    virtual void show_complete(const std::string& placement, ShowCompletion state) = 0;
};

class NetworkU {
  public:
    virtual ~NetworkU() = default;
    // The SDK's initialised flag; it turns true some frames after initialize().
    virtual bool initialized() const = 0;
    // Starts the initialisation (again: harmless once initialised).
    virtual void initialize() = 0;
    // The placement names the network serves, as its own configuration gives them.
    virtual std::string banner_placement() const = 0;
    virtual std::string interstitial_placement() const = 0;
    virtual std::string rewarded_placement() const = 0;
    // Loads and shows the banner placement; `on_error` runs (later) when it cannot.
    virtual void show_banner(BannerPlaceU place, std::function<void()> on_error) = 0;
    virtual void hide_banner() = 0;
    // Loads / shows a placement; the listener hears the answers while it lives.
    virtual void load(const std::string& placement, std::weak_ptr<UListener> listener) = 0;
    virtual void show(const std::string& placement, std::weak_ptr<UListener> listener) = 0;
};

}  // namespace brimwell::adsdk
