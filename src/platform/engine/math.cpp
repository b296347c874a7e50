#include "platform/engine/math.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace brimwell {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

Quat axis_angle(float ax, float ay, float az, float degrees) {
    const float h = degrees * kDegToRad * 0.5f;
    const float s = std::sin(h);
    return {std::cos(h), ax * s, ay * s, az * s};
}

bool is_plus_zero(float v) {
    return v == 0 && !std::signbit(v);
}

float wrap_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    // Tiny negative results of the atan2 round trip show as 0, not 359.99998.
    if (d > 359.9995f) d = 0;
    return d;
}

}  // namespace

Quat Quat::from_euler(Vec3 e) {
    // Applied to a vector: z first, then x, then y.
    if (is_plus_zero(e.x) && is_plus_zero(e.y)) {
        // A turn about z alone (every grain and most pieces): the turns about y and x are both
        // {1, 0, 0, 0}, so the product is worked out here with the same operations the general
        // one makes on them, zeros and their signs included, for the same bits at a third of
        // the cost.
        const Quat c = axis_angle(0, 0, 1, e.z);
        return {
            c.w - 0.0f * c.x - 0.0f * c.y - 0.0f * c.z, c.x + 0.0f * c.w + 0.0f * c.z - 0.0f * c.y,
            c.y - 0.0f * c.z + 0.0f * c.w + 0.0f * c.x, c.z + 0.0f * c.y - 0.0f * c.x + 0.0f * c.w};
    }
    return axis_angle(0, 1, 0, e.y) * axis_angle(1, 0, 0, e.x) * axis_angle(0, 0, 1, e.z);
}

Vec3 Quat::to_euler() const {
    // Rotation matrix elements of q = Ry * Rx * Rz.
    const float m12 = 2 * (y * z - w * x);  // row 1, column 2
    const float m10 = 2 * (x * y + w * z);
    const float m11 = 1 - 2 * (x * x + z * z);
    // sin x = -m12 and cos x = |(m10, m11)|: atan2 keeps x exact near +-90 degrees, where
    // asin of a float a hair below 1 is off by a fiftieth of a degree.
    const float cx = std::sqrt(m10 * m10 + m11 * m11);
    const float ex = std::atan2(-m12, cx);
    float ey, ez;
    if (cx > 0.0045f) {
        const float m02 = 2 * (x * z + w * y);
        const float m22 = 1 - 2 * (x * x + y * y);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock (x at +-90 degrees): put the whole turn into y.
        const float m20 = 2 * (x * z - w * y);
        const float m00 = 1 - 2 * (y * y + z * z);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrap_degrees(ex * kRadToDeg), wrap_degrees(ey * kRadToDeg),
            wrap_degrees(ez * kRadToDeg)};
}

Vec3 Placement::apply(Vec3 local) const {
    const Vec3 scaled{local.x * scale.x, local.y * scale.y, local.z * scale.z};
    return rotation.rotate(scaled) + position;
}

Vec3 Placement::unapply(Vec3 world) const {
    const Vec3 r = rotation.inverse().rotate(world - position);
    auto div = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
    return {div(r.x, scale.x), div(r.y, scale.y), div(r.z, scale.z)};
}

std::string format_float(float v) {
    if (v == 0) v = 0;  // no "-0"
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

std::string format_vec3(Vec3 v) {
    return format_float(v.x) + " " + format_float(v.y) + " " + format_float(v.z);
}

}  // namespace brimwell
