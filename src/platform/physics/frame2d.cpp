#include "platform/physics/frame2d.h"

#include <cmath>
#include <numbers>

#include "platform/engine/game_object.h"

namespace brimwell::physics_detail {
namespace {

bool finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool close(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance * (1.0f + std::fabs(a) + std::fabs(b));
}

bool close(b2Vec2 a, b2Vec2 b, float tolerance) {
    return close(a.x, b.x, tolerance) && close(a.y, b.y, tolerance);
}

b2Vec2 turn(b2Vec2 v, float c, float s) {
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

Frame2 world_frame(const Placement& w) {
    const Vec3 ex = w.rotation.rotate({w.scale.x, 0, 0});
    const Vec3 ey = w.rotation.rotate({0, w.scale.y, 0});
    return {{ex.x, ex.y}, {ey.x, ey.y}, {w.position.x, w.position.y}};
}

Pose2 pose_of(const Placement& w) {
    const Vec3 x = w.rotation.rotate({1, 0, 0});
    float angle = 0;
    if (x.x * x.x + x.y * x.y > 1e-12f) {
        angle = std::atan2(x.y, x.x);
    } else {
        // Turned edge-on about y: the x axis points at the camera; read the turn off y.
        const Vec3 y = w.rotation.rotate({0, 1, 0});
        if (y.x * y.x + y.y * y.y > 1e-12f) angle = std::atan2(-y.x, y.y);
    }
    return {{w.position.x, w.position.y}, angle};
}

Frame2 relative(const Pose2& pose, const Frame2& f) {
    const float c = std::cos(pose.angle), s = -std::sin(pose.angle);
    return {turn(f.ex, c, s), turn(f.ey, c, s), turn(f.t - pose.p, c, s)};
}

bool nearly_equal(const Frame2& a, const Frame2& b) {
    constexpr float kTolerance = 1e-5f;
    return close(a.ex, b.ex, kTolerance) && close(a.ey, b.ey, kTolerance) &&
           close(a.t, b.t, kTolerance);
}

bool finite(const Frame2& f) {
    return finite(f.ex) && finite(f.ey) && finite(f.t);
}
bool finite(const Pose2& p) {
    return finite(p.p) && std::isfinite(p.angle);
}

float wrap_angle(float a) {
    constexpr float kPi = std::numbers::pi_v<float>;
    a = std::remainder(a, 2 * kPi);
    if (a <= -kPi) a += 2 * kPi;
    return a;
}

std::uint64_t chain_key(const GameObject* o, const GameObject* stop, bool* reached_stop) {
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (; o != nullptr && o != stop; o = o->parent()) {
        h = (h ^ reinterpret_cast<std::uintptr_t>(o)) * kPrime;
        h = (h ^ o->transform().version()) * kPrime;
        h ^= h >> 29;
    }
    if (reached_stop != nullptr) *reached_stop = (o == stop);
    return h;
}

float wrap_turn_degrees(float d) {
    if (d >= 0 && d < 360.0f) return d;
    if (d < 0 && d > -360.0f) {
        d += 360.0f;
        return d >= 360.0f ? 0.0f : d;
    }
    float r;
    if (std::fabs(d) < 0x1p52f) {
        // fmod(d, 360) exactly: in double, q * 360 and d - q * 360 are exact for such d (the
        // difference needs at most 25 bits), so only the quotient can be one off, from the
        // rounding of the product by 1/360 (taken instead of a division, which costs several
        // times as much), which the corrections below mend. The remainder keeps d's sign, zero
        // included.
        const double x = d;
        double rest = x - std::trunc(x * (1.0 / 360.0)) * 360.0;
        if (x > 0) {
            if (rest < 0) rest += 360.0;
            if (rest >= 360.0) rest -= 360.0;
        } else {
            if (rest > 0) rest -= 360.0;
            if (rest <= -360.0) rest += 360.0;
        }
        r = rest == 0 ? std::copysign(0.0f, d) : static_cast<float>(rest);
    } else {
        r = std::fmod(d, 360.0f);  // huge, infinite or not a number
    }
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace brimwell::physics_detail
