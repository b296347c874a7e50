// Small value types of the game world: vectors, colours, rotations and placements.
// Angles are in degrees at the interface; rotations compose as z, then x, then y, so that a
// piece turned about y narrows on screen like a card seen edge-on.
#pragma once

#include <cstdint>

#include <cmath>
#include <string>

namespace brimwell {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec2 xy() const { return {x, y}; }
};

// A colour as four 32-bit floats, red, green, blue and alpha, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color p, Color q) = default;
};

// A rotation as a unit quaternion.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    static Quat from_euler(Vec3 degrees);
    // Euler angles in degrees, each in [0, 360), the inverse of from_euler.
    Vec3 to_euler() const;
    Quat inverse() const { return {w, -x, -y, -z}; }
    // Defined here so that the per-body passes (placements written back every step) inline them.
    Vec3 rotate(Vec3 v) const;
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
    }
};

inline Vec3 Quat::rotate(Vec3 v) const {
    const Quat p{0, v.x, v.y, v.z};
    const Quat r = (*this) * p * inverse();
    return {r.x, r.y, r.z};
}

// A placement: translation, rotation and scale, applied as scale, then rotation, then
// translation. Composing placements of parents and children gives world placements.
struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};

    Vec3 apply(Vec3 local) const;
    // The local point whose placement is `world`; a zero scale on an axis maps to 0 on it.
    Vec3 unapply(Vec3 world) const;
};

// Shortest text that reads back as the same float ("0.1", "3", "-2.5e-07").
std::string format_float(float v);

// a + b, held at the largest (or smallest) 32-bit value instead of overflowing: a counter kept
// for the player (coins, the score) never wraps to a negative number.
constexpr std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(sum);
}
std::string format_vec3(Vec3 v);

}  // namespace brimwell
