/*
 * Draws the house ads over the game and tracks when a full-screen one ends. The stored callbacks
 * are also the state: an interstitial or video counts as shown while its callback is non-empty.
 * Ending a card first empties the stored callback and then calls it, so it runs once. Positions
 * are measured from the centre of the overlay, with y upwards.
 */
#include "platform/adsdk/house_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/canvas.h"

namespace brimwell::adsdk {
namespace {

constexpr Color kInk{0x3a / 255.0f, 0x3f / 255.0f, 0x4b / 255.0f, 1};
constexpr Color kInkSoft{0x6b / 255.0f, 0x71 / 255.0f, 0x80 / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kVeil{0x1e / 255.0f, 0x28 / 255.0f, 0x38 / 255.0f, 0.7f};
constexpr float kCloseRadius = 26;
constexpr float kBarWidth = 400, kBarHeight = 24;

Placement at(float x, float y) {
    Placement p;
    p.position = {x, y, 0};
    return p;
}

}  // namespace

// `closed` must hold a function, even one that does nothing, or no card appears.
void HouseOverlay::show_interstitial(std::function<void()> closed) {
    closed_ = std::move(closed);
}

void HouseOverlay::show_video(std::function<void(bool)> ended) {
    ended_ = std::move(ended);
    elapsed_ = 0;
}

void HouseOverlay::update(float dt) {
    if (!video_shown() || !(dt > 0)) return;
    elapsed_ += dt;
    if (elapsed_ >= creatives_.video.seconds) {
        // Emptied before the call, so a callback that starts another video does not have its new
        // function wiped out.
        auto ended = std::exchange(ended_, {});
        ended(true);
    }
}

// The video wins when both cards are up, in line with the drawing order and close_full_screen(). A
// 600 by 400 card gives (266, 166).
Vec2 HouseOverlay::close_button() const {
    const Vec2 size = video_shown() ? creatives_.video.size : creatives_.interstitial.size;
    return {size.x * 0.5f - 34, size.y * 0.5f - 34};
}

void HouseOverlay::draw_card(Canvas& canvas, const HouseCreative& c) const {
    canvas.sprite("white", at(0, 0), {900, 500}, kVeil);
    canvas.sprite(c.sprite, at(0, 0), c.size, kWhite);
    const float top = c.size.y * 0.5f;
    canvas.styled_text(c.title, at(0, top - 60), 30, kWhite, TextAlign::Center, FontWeight::Bold);
    float y = -40;
    for (const std::string& line : c.lines) {
        canvas.text(line, at(0, y), 20, kInk, TextAlign::Center);
        y -= 28;
    }
    canvas.text("Ad", at(-c.size.x * 0.5f + 40, top - 26), 14, kInkSoft, TextAlign::Left);
    const Vec2 close = close_button();
    canvas.sprite("ads_close", at(close.x, close.y), {48, 48}, kWhite);
}

void HouseOverlay::draw(Canvas& canvas) {
    if (banner_shown()) {
        const HouseCreative& b = creatives_.banner;
        const float y = -kOverlayHeight * 0.5f + b.size.y * 0.5f + 4;
        canvas.sprite(b.sprite, at(0, y), b.size, kWhite);
        const float left = -b.size.x * 0.5f + 48;
        canvas.styled_text(b.title, at(left, y + 8), 17, kWhite, TextAlign::Left, FontWeight::Bold);
        canvas.text(b.lines.empty() ? std::string() : b.lines.front(), at(left, y - 11), 13, kWhite,
                    TextAlign::Left);
        if (!b.button.empty()) {
            canvas.styled_text(b.button, at(b.size.x * 0.5f - 46, y), 14, kWhite, TextAlign::Center,
                               FontWeight::Bold);
        }
    }
    if (interstitial_shown()) draw_card(canvas, creatives_.interstitial);
    if (video_shown()) {
        const HouseCreative& v = creatives_.video;
        draw_card(canvas, v);
        const float share = std::clamp(elapsed_ / v.seconds, 0.0f, 1.0f);
        const float bar_y = -v.size.y * 0.5f + 50;
        canvas.sprite("ads_bar_back", at(0, bar_y), {kBarWidth, kBarHeight}, kWhite);
        if (share > 0) {
            // The fill is placed by its centre, which moves as the bar grows so that the left end
            // stays at -200. At a share of 0.25 the fill is 100 wide and centred on -150.
            canvas.sprite("ads_bar_fill", at(-kBarWidth * 0.5f * (1 - share), bar_y),
                          {kBarWidth * share, kBarHeight}, kWhite);
        }
        // Rounded up, so 10.7 seconds left reads 11 and the last fraction of a second still reads
        // 1.
        const int left = static_cast<int>(std::ceil(std::max(0.0f, v.seconds - elapsed_)));
        canvas.styled_text("Reward in " + std::to_string(left) + " s", at(0, bar_y + 34), 18, kInk,
                           TextAlign::Center, FontWeight::Bold);
    }
}

// One call closes one card: with both up, the video goes and the interstitial stays until the next
// call. With neither up, nothing happens.
void HouseOverlay::close_full_screen() {
    if (video_shown()) {
        auto ended = std::exchange(ended_, {});
        ended(false);
    } else if (interstitial_shown()) {
        auto closed = std::exchange(closed_, {});
        closed();
    }
}

// Only the circle around the close button reacts, edge included. On a 600 by 400 card, a press at
// (276, 190) is 10 and 24 away from the centre; 100 + 576 = 676 equals 26 squared, so it closes.
void HouseOverlay::click(Vec2 p) {
    const Vec2 c = close_button();
    const float dx = p.x - c.x, dy = p.y - c.y;
    if (dx * dx + dy * dy <= kCloseRadius * kCloseRadius) close_full_screen();
}

void HouseOverlay::back() {
    close_full_screen();
}

}  // namespace brimwell::adsdk
