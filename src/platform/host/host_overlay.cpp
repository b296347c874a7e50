#include "platform/host/host_overlay.h"

#include <utility>

#include "platform/render/canvas.h"

namespace brimwell {
namespace {

// The catalogue's "ink" and "ink_soft": the board's own pictures are in data/sprites/host.json;
// only the texts that change are drawn here.
constexpr Color kInk{0x3a / 255.0f, 0x3f / 255.0f, 0x4b / 255.0f, 1};
constexpr Color kInkSoft{0x6b / 255.0f, 0x71 / 255.0f, 0x80 / 255.0f, 1};
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kOpaque{1, 1, 1, 1};

// The rows the board has room for; more are summed up in one line.
constexpr std::size_t kRows = 5;
constexpr float kRowStep = 34;
// Column anchors: the name from the left, the score ending at its column, the date after it.
constexpr float kNameX = -260, kScoreX = 120, kDateX = 150;

Placement at(float x, float y) {
    Placement p;
    p.position = {x, y, 0};
    return p;
}

}  // namespace

void HostOverlay::show_leaderboards(std::string player, std::vector<LeaderboardScore> scores) {
    player_ = std::move(player);
    scores_ = std::move(scores);
    leaderboards_ = true;
}

void HostOverlay::draw(Canvas& canvas) {
    // Wide enough for any letterboxed picture: 480 high, 16:9 wide and a little more.
    if (splash_) canvas.sprite("host_splash", at(0, 0), {854, 480}, kOpaque);
    if (leaderboards_) draw_leaderboards(canvas);
}

void HostOverlay::draw_leaderboards(Canvas& canvas) const {
    canvas.sprite("white", at(0, 0), {900, 500}, kDim);
    canvas.sprite("host_board", at(0, 0), {620, 420}, kOpaque);
    if (!player_.empty())
        canvas.text("Signed in as " + player_, at(0, 100), 17, kInkSoft, TextAlign::Center);
    canvas.styled_text("Leaderboard", at(kNameX, 70), 18, kInkSoft, TextAlign::Left,
                       FontWeight::Bold);
    canvas.styled_text("Best", at(kScoreX, 70), 18, kInkSoft, TextAlign::Right, FontWeight::Bold);
    canvas.styled_text("Date", at(kDateX, 70), 18, kInkSoft, TextAlign::Left, FontWeight::Bold);
    if (scores_.empty()) {
        canvas.text("No scores yet: win a level while signed in", at(0, -40), 20, kInkSoft,
                    TextAlign::Center);
        return;
    }
    float y = 26;
    for (std::size_t i = 0; i < scores_.size() && i < kRows; ++i, y -= kRowStep) {
        const LeaderboardScore& s = scores_[i];
        canvas.text(s.leaderboard, at(kNameX, y), 20, kInk, TextAlign::Left);
        canvas.styled_text(std::to_string(s.score), at(kScoreX, y), 20, kInk, TextAlign::Right,
                           FontWeight::Bold);
        canvas.text(s.date, at(kDateX, y), 20, kInk, TextAlign::Left);
    }
    if (scores_.size() > kRows) {
        canvas.text("and " + std::to_string(scores_.size() - kRows) + " more", at(0, y), 16,
                    kInkSoft, TextAlign::Center);
    }
}

void HostOverlay::click(Vec2) {
    leaderboards_ = false;
}

void HostOverlay::back() {
    leaderboards_ = false;
}

}  // namespace brimwell
