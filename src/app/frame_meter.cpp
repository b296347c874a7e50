#include "app/frame_meter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/canvas.h"
#include "platform/render/render_system.h"

namespace brimwell {

FrameMeter::FrameMeter(const std::filesystem::path& stats_file, RenderSystem* picture,
                       const Registry& registry)
    : stats_file_(stats_file), picture_(picture), grains_(registry) {
    if (stats_file_.empty()) return;
    out_ = std::fopen(stats_file_.c_str(), "w");
    if (out_ == nullptr) {
        log::write("Error cannot write the frame stats to " + stats_file_.string());
        return;
    }
    std::fputs(
        "frame physics_ms scripts_ms drawing_ms present_ms waiting_ms grains bodies box2d_ms\n",
        out_);
}

FrameMeter::~FrameMeter() {
    if (out_ == nullptr) return;
    // The last frame has no next one to end its waiting; it is written with none, so that the
    // file holds the run's final frame too (a level's win and its save of the progress).
    if (frame_drawn_) {
        last_ = current_;
        write_line();
    }
    std::fclose(out_);
}

void FrameMeter::begin_frame(Engine& engine) {
    // The time since the meter's own work on the last frame is waiting (the display, the events,
    // the pacing); the frame it belongs to ends here. The meter's work (counting the grains,
    // writing the line) falls between the two frames and in neither: it is not the game's.
    if (have_frame_) {
        current_.waiting_ms = ms(meter_done_, Clock::now());
        finish_frame(engine);
    }
    have_frame_ = true;
    frame_drawn_ = false;
    current_ = {};
    current_.frame = engine.clock().frame_count;
    if (auto* physics = engine.system<PhysicsWorld>()) box2d_before_ = physics->box2d_ms();
    begin_ = physics_end_ = Clock::now();
}

void FrameMeter::physics_step(Engine&, float) {
    // Called after the physics world's step, the last of each step's calls.
    physics_end_ = Clock::now();
}

void FrameMeter::after_update(Engine&) {
    scripts_end_ = Clock::now();
    current_.physics_ms = ms(begin_, physics_end_);
    current_.scripts_ms = ms(physics_end_, scripts_end_);
}

void FrameMeter::render(Engine& engine) {
    drawing_end_ = Clock::now();
    const double present = picture_ != nullptr && picture_->has_window()
                               ? picture_->last_frame().present_seconds * 1000.0
                               : 0.0;
    current_.drawing_ms = std::max(0.0, ms(scripts_end_, drawing_end_) - present);
    current_.present_ms = present;
    if (auto* physics = engine.system<PhysicsWorld>()) {
        current_.bodies = physics->body_count();
        current_.box2d_ms = physics->box2d_ms() - box2d_before_;
    }
    current_.grains = grains_.count(engine);
    frame_drawn_ = true;
    meter_done_ = Clock::now();
}

void FrameMeter::finish_frame(Engine&) {
    last_ = current_;
    if (out_ != nullptr) write_line();
    sum_.physics_ms += last_.physics_ms;
    sum_.scripts_ms += last_.scripts_ms;
    sum_.drawing_ms += last_.drawing_ms;
    sum_.present_ms += last_.present_ms;
    sum_.waiting_ms += last_.waiting_ms;
    ++summed_;
    const Clock::time_point now = Clock::now();
    if (summed_ == 1 && average_.frame == 0) window_start_ = now;
    if (ms(window_start_, now) >= 1000.0) {
        average_ = sum_;
        average_.physics_ms /= summed_;
        average_.scripts_ms /= summed_;
        average_.drawing_ms /= summed_;
        average_.present_ms /= summed_;
        average_.waiting_ms /= summed_;
        average_.frame = summed_;  // frames in the last second
        average_.grains = last_.grains;
        average_.bodies = last_.bodies;
        sum_ = {};
        summed_ = 0;
        window_start_ = now;
    }
}

namespace {

// Appends a non-negative number of milliseconds with three decimals (to the nearest thousandth).
// Formatting the line with printf was a third of the meter's own time; whole numbers are cheap.
char* put_ms(char* at, double ms) {
    const long long thousandths = std::llround(std::clamp(ms, 0.0, 1e12) * 1000.0);
    at = std::to_chars(at, at + 24, thousandths / 1000).ptr;
    const auto rest = static_cast<int>(thousandths % 1000);
    *at++ = '.';
    *at++ = static_cast<char>('0' + rest / 100);
    *at++ = static_cast<char>('0' + rest / 10 % 10);
    *at++ = static_cast<char>('0' + rest % 10);
    return at;
}

}  // namespace

void FrameMeter::write_line() {
    // "frame physics scripts drawing present waiting grains bodies box2d", one space between.
    char line[256];
    char* at = std::to_chars(line, line + 24, last_.frame).ptr;
    for (double v : {last_.physics_ms, last_.scripts_ms, last_.drawing_ms, last_.present_ms,
                     last_.waiting_ms}) {
        *at++ = ' ';
        at = put_ms(at, v);
    }
    for (int v : {last_.grains, last_.bodies}) {
        *at++ = ' ';
        at = std::to_chars(at, at + 16, v).ptr;
    }
    *at++ = ' ';
    at = put_ms(at, last_.box2d_ms);
    *at++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), out_);
}

void FrameMeter::draw(Canvas& canvas) {
    const FrameFigures& a = average_.frame > 0 ? average_ : last_;
    char lines[4][96];
    std::snprintf(lines[0], sizeof lines[0], "%ld fps  %.2f ms a frame",
                  average_.frame > 0 ? average_.frame : 0L, a.total_ms());
    std::snprintf(lines[1], sizeof lines[1], "physics %.2f  scripts %.2f", a.physics_ms,
                  a.scripts_ms);
    std::snprintf(lines[2], sizeof lines[2], "drawing %.2f  present %.2f  waiting %.2f",
                  a.drawing_ms, a.present_ms, a.waiting_ms);
    std::snprintf(lines[3], sizeof lines[3], "%d grains  %d bodies", last_.grains, last_.bodies);
    // Bottom left of the picture, in overlay units (480 high, origin at the centre).
    const float x = -410, top = -180, step = 15;
    for (int i = 0; i < 4; ++i) {
        Placement at;
        at.position = {x + 1, top - step * static_cast<float>(i) - 1, 0};
        canvas.text(lines[i], at, 12, Color{0, 0, 0, 0.8f}, TextAlign::Left);
        at.position = {x, top - step * static_cast<float>(i), 0};
        canvas.text(lines[i], at, 12, Color{1, 1, 0.6f, 1}, TextAlign::Left);
    }
}

}  // namespace brimwell
