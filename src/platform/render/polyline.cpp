#include "platform/render/polyline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimwell {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec2 normalised(Vec2 v) {
    const float l = v.length();
    return l > 0 ? Vec2{v.x / l, v.y / l} : Vec2{0, 0};
}
Vec2 left_normal(Vec2 d) {
    return {-d.y, d.x};
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

class Builder {
  public:
    Builder(LineMesh& out, float half) : out_(out), half_(half) {}

    int vertex(Vec2 p, float across) {
        out_.positions.push_back(p);
        out_.across.push_back(across);
        return static_cast<int>(out_.positions.size()) - 1;
    }
    void triangle(int a, int b, int c) {
        out_.indices.push_back(a), out_.indices.push_back(b), out_.indices.push_back(c);
    }
    // A fan around `centre` from direction `from` turning by `angle` radians (either sign).
    void fan(Vec2 centre, Vec2 from, float angle) {
        const int steps = std::clamp(
            static_cast<int>(std::ceil(std::fabs(angle) * std::sqrt(half_) / 1.5f)), 2, 32);
        const int c = vertex(centre, 0.5f);
        int prev = vertex(centre + from * half_, 0);
        for (int i = 1; i <= steps; ++i) {
            const float a = angle * static_cast<float>(i) / static_cast<float>(steps);
            const Vec2 d{from.x * std::cos(a) - from.y * std::sin(a),
                         from.x * std::sin(a) + from.y * std::cos(a)};
            const int next = vertex(centre + d * half_, 0);
            triangle(c, prev, next);
            prev = next;
        }
    }
    // A cross-section of the strip at p, offset by `offset` either side.
    void section(Vec2 p, Vec2 offset, bool connect) {
        const int l = vertex(p + offset, 0), r = vertex(p - offset, 1);
        if (connect) {
            triangle(last_l_, last_r_, r);
            triangle(last_l_, r, l);
        }
        last_l_ = l, last_r_ = r;
    }

  private:
    LineMesh& out_;
    float half_;
    int last_l_ = -1, last_r_ = -1;
};

}  // namespace

namespace {

// Points on a straight run add triangles but no shape: a point goes when every point since
// the last one kept lies within a quarter of a pixel of the chord that skips them. A run is cut
// after 64 points, so the cost stays linear.
std::vector<Vec2> straighten(const std::vector<Vec2>& pts) {
    constexpr float kTolerance = 0.25f;
    constexpr std::size_t kLongestRun = 64;
    if (pts.size() < 3) return pts;
    std::vector<Vec2> kept{pts.front()};
    std::size_t start = 0;
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[start], b = pts[i + 1];
        const Vec2 d = b - a;
        const float len = d.length();
        bool straight = i - start < kLongestRun && len > 0;
        for (std::size_t k = start + 1; straight && k <= i; ++k) {
            const Vec2 q = pts[k] - a;
            const float along = (q.x * d.x + q.y * d.y) / (len * len);
            straight =
                along >= 0 && along <= 1 && std::fabs(q.x * d.y - q.y * d.x) <= kTolerance * len;
        }
        if (!straight) {
            kept.push_back(pts[i]);
            start = i;
        }
    }
    kept.push_back(pts.back());
    return kept;
}

}  // namespace

void tessellate_line(const std::vector<Vec2>& input, float width, LineMesh& out) {
    if (input.empty()) return;
    const float half = std::max(width, 1.0f) * 0.5f;
    // A held pointer adds a point every frame; points closer than this add only noise.
    const float spacing = std::max(0.75f, half * 0.5f);
    std::vector<Vec2> pts;
    pts.reserve(input.size());
    for (Vec2 p : input) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (pts.empty() || (p - pts.back()).length() >= spacing) pts.push_back(p);
    }
    if (pts.empty()) return;
    // The last point always counts, so the line ends where the pointer is.
    const Vec2 last = input.back();
    if (std::isfinite(last.x) && std::isfinite(last.y) && (last - pts.back()).length() > 0.01f) {
        if (pts.size() > 1 && (last - pts.back()).length() < spacing)
            pts.back() = last;
        else
            pts.push_back(last);
    }
    pts = straighten(pts);
    Builder b(out, half);
    if (pts.size() == 1) {
        b.fan(pts[0], {1, 0}, 2 * kPi);
        return;
    }
    std::vector<Vec2> dirs(pts.size() - 1);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        dirs[i] = normalised(pts[i + 1] - pts[i]);

    // Start cap: half a circle behind the first point.
    const Vec2 n0 = left_normal(dirs[0]);
    b.fan(pts[0], n0, kPi);
    b.section(pts[0], n0 * half, false);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        const Vec2 a = left_normal(dirs[i - 1]), c = left_normal(dirs[i]);
        const Vec2 m = normalised(a + c);
        const float cos_half = dot(m, c);
        if (cos_half > 0.5f) {
            // A gentle bend: one mitred cross-section (at most twice the half width out).
            b.section(pts[i], m * (half / cos_half), true);
            continue;
        }
        // A sharp bend: end this strip, round the outer side, start a new strip.
        b.section(pts[i], a * half, true);
        const float turn = std::atan2(cross(dirs[i - 1], dirs[i]), dot(dirs[i - 1], dirs[i]));
        const Vec2 outer_from = turn > 0 ? a * -1.0f : a;
        b.fan(pts[i], outer_from, turn);
        b.section(pts[i], c * half, false);
    }
    const Vec2 nl = left_normal(dirs.back());
    b.section(pts.back(), nl * half, true);
    // End cap: half a circle beyond the last point.
    b.fan(pts.back(), nl * -1.0f, kPi);
}

}  // namespace brimwell
