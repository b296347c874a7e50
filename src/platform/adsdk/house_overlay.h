// What the desktop's house ads put on the screen, above the game: a banner strip at the bottom
// (it lets presses through to the game), a full-screen interstitial with a close button, and
// the rewarded card that counts its seconds down with a progress bar; closing the card early
// is a skip. The back key closes the interstitial and skips the card.
#pragma once

#include <functional>

#include "platform/adsdk/house_creatives.h"
#include "platform/render/screen_overlay.h"

namespace brimwell::adsdk {

class HouseOverlay : public ScreenOverlay {
  public:
    explicit HouseOverlay(HouseCreatives creatives) : creatives_(std::move(creatives)) {}

    // The banner, shown for `owner` (a network); hide_banner takes it away only for its owner.
    void show_banner(int owner) { banner_owner_ = owner; }
    void hide_banner(int owner) {
        if (banner_owner_ == owner) banner_owner_ = 0;
    }
    // The interstitial; `closed` runs when the player closes it.
    void show_interstitial(std::function<void()> closed);
    // The rewarded card; `ended(true)` once its seconds are up, `ended(false)` when closed early.
    void show_video(std::function<void(bool completed)> ended);
    // Counts the card's seconds.
    void update(float dt);

    bool banner_shown() const { return banner_owner_ != 0; }
    bool interstitial_shown() const { return static_cast<bool>(closed_); }
    bool video_shown() const { return static_cast<bool>(ended_); }
    float video_elapsed() const { return elapsed_; }
    // The close button's centre in overlay units, for the card shown now.
    Vec2 close_button() const;

    bool shown() const override { return banner_shown() || interstitial_shown() || video_shown(); }
    bool takes_input() const override { return interstitial_shown() || video_shown(); }
    void draw(Canvas& canvas) override;
    void click(Vec2 at) override;
    void back() override;

  private:
    void close_full_screen();
    void draw_card(Canvas& canvas, const HouseCreative& c) const;

    HouseCreatives creatives_;
    int banner_owner_ = 0;
    std::function<void()> closed_;
    std::function<void(bool)> ended_;
    float elapsed_ = 0;
};

}  // namespace brimwell::adsdk
