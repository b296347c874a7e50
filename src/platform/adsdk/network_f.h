// Network F as the game drives it: its SDK's initialisation, and its three kinds of ad object
// (a banner view, an interstitial, a rewarded video), each made for one placement, loaded,
// shown and disposed. An object's handlers are called on the main thread in a later frame, and
// never after the object was disposed, except a rewarded video's activity-destroyed handler:
// the video's screen ends after the video was released, as network F reports it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace brimwell::adsdk {

// Network F's banner positions, with its own numbers.
enum class FPosition { CUSTOM = 0, TOP = 1, BOTTOM = 2 };

class FBannerView {
  public:
    virtual ~FBannerView() = default;
    virtual void set_handlers(std::function<void()> loaded,
                              std::function<void(const std::string& error)> failed) = 0;
    virtual void load() = 0;
    virtual void show(FPosition position) = 0;
    // Shows the view with its corner at a point of the screen (network F's CUSTOM place).
    virtual void show_at(float x, float y) = 0;
    // Takes the view off the screen and releases it; no handler runs afterwards.
    virtual void dispose() = 0;
};

class FInterstitial {
  public:
    virtual ~FInterstitial() = default;
    virtual void set_handlers(std::function<void()> loaded,
                              std::function<void(const std::string& error)> failed,
                              std::function<void()> closed) = 0;
    virtual void load() = 0;
    virtual void show() = 0;
    virtual void dispose() = 0;
};

class FRewardedVideo {
  public:
    virtual ~FRewardedVideo() = default;
    virtual void set_handlers(std::function<void()> loaded,
                              std::function<void(const std::string& error)> failed,
                              std::function<void()> closed,
                              std::function<void()> activity_destroyed) = 0;
    virtual void load() = 0;
    // May throw when the video cannot be shown.
    virtual void show() = 0;
    virtual void dispose() = 0;
};

class NetworkF {
  public:
    virtual ~NetworkF() = default;
    virtual bool is_initialized() const = 0;
    virtual void initialize() = 0;
    // A banner view of `height` for the placement (the game asks for 50).
    virtual std::unique_ptr<FBannerView> create_banner_view(const std::string& placement,
                                                            int height) = 0;
    virtual std::unique_ptr<FInterstitial> create_interstitial(const std::string& placement) = 0;
    virtual std::unique_ptr<FRewardedVideo> create_rewarded_video(const std::string& placement) = 0;
};

}  // namespace brimwell::adsdk
