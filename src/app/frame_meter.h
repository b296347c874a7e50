// Where each frame's time goes: physics, scripts, drawing, presenting (handing the picture to the
// window, which includes waiting for the display where presenting is in step with it) and
// waiting for the next frame (events, pacing), with the live grains and bodies. An engine system
// added after every other, so its calls fall between the frame's phases. It shows the figures as a
// read-out in the window (F3) and writes one line a frame to a stats file. It measures and never
// decides anything; its own work (counting the grains, writing the line) is in no frame's figures.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/engine/system.h"
#include "platform/render/screen_overlay.h"

namespace brimwell {

class RenderSystem;

// One frame's figures, in milliseconds.
struct FrameFigures {
    long frame = 0;
    double physics_ms = 0, scripts_ms = 0, drawing_ms = 0, present_ms = 0, waiting_ms = 0;
    // The part of physics_ms that Box2D's own step took (b2World::Step, timed around it).
    double box2d_ms = 0;
    int grains = 0, bodies = 0;
    double total_ms() const {
        return physics_ms + scripts_ms + drawing_ms + present_ms + waiting_ms;
    }
};

class FrameMeter : public EngineSystem, public ScreenOverlay {
  public:
    // `stats_file`: "" none; else one line a frame is written there (the file is replaced).
    // False from ok() when it cannot be opened. `registry`: the engines' registry, which outlives
    // the meter.
    FrameMeter(const std::filesystem::path& stats_file, RenderSystem* picture,
               const Registry& registry);
    ~FrameMeter() override;
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;
    bool ok() const { return stats_file_.empty() || out_ != nullptr; }

    void begin_frame(Engine& engine) override;
    void physics_step(Engine& engine, float dt) override;
    void after_update(Engine& engine) override;
    void render(Engine& engine) override;

    // The read-out (F3).
    void toggle() { shown_ = !shown_; }
    bool shown() const override { return shown_; }
    void draw(Canvas& canvas) override;
    void click(Vec2) override {}
    void back() override {}

    // The last whole frame, and the mean of the last second's frames.
    const FrameFigures& last() const { return last_; }
    const FrameFigures& average() const { return average_; }

  private:
    using Clock = std::chrono::steady_clock;
    static double ms(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    void finish_frame(Engine& engine);
    void write_line();

    std::filesystem::path stats_file_;
    std::FILE* out_ = nullptr;
    RenderSystem* picture_;
    GrainCounter grains_;
    bool shown_ = false;
    bool have_frame_ = false;
    bool frame_drawn_ = false;  // the current frame has reached its render call
    Clock::time_point begin_, physics_end_, scripts_end_, drawing_end_, meter_done_;
    FrameFigures current_, last_, average_, sum_;
    int summed_ = 0;
    Clock::time_point window_start_;
    double box2d_before_ = 0;
};

}  // namespace brimwell
