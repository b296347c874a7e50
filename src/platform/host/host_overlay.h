// The screens the desktop host shows above the game: its splash view while the app starts,
// and its leaderboards (each board's name, best score and date), which close with a click or
// the back key. The splash stays until the game asks the host to remove it.
#pragma once

#include <string>
#include <vector>

#include "platform/host/host_records.h"
#include "platform/render/screen_overlay.h"

namespace brimwell {

class HostOverlay : public ScreenOverlay {
  public:
    void show_splash() { splash_ = true; }
    void hide_splash() { splash_ = false; }
    // Opens the leaderboards with these scores, for the signed-in `player`.
    void show_leaderboards(std::string player, std::vector<LeaderboardScore> scores);
    void close_leaderboards() { leaderboards_ = false; }

    bool splash_shown() const { return splash_; }
    bool leaderboards_shown() const { return leaderboards_; }
    const std::vector<LeaderboardScore>& listed() const { return scores_; }

    bool shown() const override { return splash_ || leaderboards_; }
    void draw(Canvas& canvas) override;
    // A click or the back key closes the leaderboards; the splash takes them and stays.
    void click(Vec2 at) override;
    void back() override;

  private:
    void draw_leaderboards(Canvas& canvas) const;

    bool splash_ = false;
    bool leaderboards_ = false;
    std::string player_;
    std::vector<LeaderboardScore> scores_;
};

}  // namespace brimwell
