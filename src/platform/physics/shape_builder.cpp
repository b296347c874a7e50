#include "platform/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

namespace brimwell::physics_detail {
namespace {

using Outline = std::vector<b2Vec2>;

bool finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

// Twice the signed area (positive when anticlockwise), measured from the first corner to keep
// the rounding small far from the origin.
float twice_area(const Outline& p) {
    float sum = 0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        sum += cross(p[0], p[i], p[i + 1]);
    return sum;
}

// Corners in outline order without consecutive near-duplicates (the last is compared with the
// first too); empty when a corner is not finite.
Outline weld_consecutive(std::span<const b2Vec2> in) {
    Outline out;
    out.reserve(in.size());
    const float weld2 = kWeldDistance * kWeldDistance;
    for (b2Vec2 v : in) {
        if (!finite(v)) return {};
        if (out.empty() || b2DistanceSquared(out.back(), v) >= weld2) out.push_back(v);
    }
    while (out.size() > 1 && b2DistanceSquared(out.back(), out.front()) < weld2)
        out.pop_back();
    return out;
}

// Drops corners that lie on the line through their neighbours (they would make Box2D's hull
// and the ear test disagree).
void drop_collinear(Outline& p) {
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const b2Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            const float scale = (b - a).Length() * (c - b).Length();
            if (std::fabs(cross(a, b, c)) <= 1e-6f * scale) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
}

// The gift-wrapping hull Box2D computes, anticlockwise, after welding near corners the way it
// does (but with a wider distance, so that Box2D never welds what this kept).
Outline hull_of(std::span<const b2Vec2> points) {
    Outline ps;
    const float weld2 = kWeldDistance * kWeldDistance;
    for (b2Vec2 v : points) {
        if (!finite(v)) return {};
        const bool unique = std::none_of(ps.begin(), ps.end(),
                                         [&](b2Vec2 q) { return b2DistanceSquared(v, q) < weld2; });
        if (unique) ps.push_back(v);
    }
    if (ps.size() < 3) return {};

    std::size_t i0 = 0;
    for (std::size_t i = 1; i < ps.size(); ++i) {
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    }
    Outline hull;
    std::size_t ih = i0;
    for (;;) {
        if (hull.size() > ps.size()) return {};  // rounding made the wrap cycle: no usable hull
        hull.push_back(ps[ih]);
        std::size_t ie = 0;
        for (std::size_t j = 1; j < ps.size(); ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[ih];
            const b2Vec2 v = ps[j] - ps[ih];
            const float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    return hull;
}

bool add_hull(Outline hull, ShapeSet& out) {
    // Corners all lie at least the weld distance apart; a corner almost on the line of its
    // neighbours could still make Box2D's own wrap go astray, so it goes.
    drop_collinear(hull);
    if (hull.size() < 3 || twice_area(hull) <= 2 * kMinArea) return false;
    if (hull.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
        b2PolygonShape s;
        s.Set(hull.data(), static_cast<int32>(hull.size()));
        out.polygons.push_back(s);
        return true;
    }
    // A fan of pieces of up to 8 corners around the first corner.
    bool any = false;
    for (std::size_t start = 1; start + 1 < hull.size(); start += b2_maxPolygonVertices - 2) {
        Outline piece{hull[0]};
        for (std::size_t k = start; k < hull.size() && piece.size() < b2_maxPolygonVertices; ++k) {
            piece.push_back(hull[k]);
        }
        any = add_convex(piece, out) || any;
    }
    return any;
}

bool is_convex(const Outline& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const b2Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (cross(a, b, c) < 0) return false;
    }
    return true;
}

bool inside_or_on(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of an anticlockwise simple outline into triangles.
std::vector<Outline> triangulate(Outline p) {
    std::vector<Outline> tris;
    while (p.size() > 3) {
        const std::size_t n = p.size();
        std::size_t ear = n;
        std::size_t best_convex = n;
        float best_cross = 0;
        for (std::size_t i = 0; i < n && ear == n; ++i) {
            const b2Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            const float turn = cross(a, b, c);
            if (turn <= 0) continue;
            if (turn > best_cross) {
                best_cross = turn;
                best_convex = i;
            }
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                const b2Vec2 q = p[j];
                if (q == a || q == b || q == c) continue;
                if (inside_or_on(q, a, b, c)) empty = false;
            }
            if (empty) ear = i;
        }
        // A self-crossing outline may have no ear: clip its sharpest convex corner anyway.
        if (ear == n) ear = best_convex;
        if (ear == n) break;
        tris.push_back({p[(ear + n - 1) % n], p[ear], p[(ear + 1) % n]});
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    if (p.size() == 3 && twice_area(p) > 0) tris.push_back(p);
    return tris;
}

// Joins `a` and `b` along an edge they share (a: u -> v, b: v -> u) when the result is convex
// and has at most 8 corners.
bool try_merge(const Outline& a, const Outline& b, Outline& merged) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const b2Vec2 u = a[i], v = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (!(b[j] == v && b[(j + 1) % b.size()] == u)) continue;
            if (a.size() + b.size() - 2 > static_cast<std::size_t>(b2_maxPolygonVertices)) {
                return false;
            }
            merged.clear();
            for (std::size_t k = 0; k < a.size(); ++k)
                merged.push_back(a[(i + 1 + k) % a.size()]);
            for (std::size_t k = 2; k < b.size(); ++k)
                merged.push_back(b[(j + k) % b.size()]);
            return is_convex(merged);
        }
    }
    return false;
}

std::vector<Outline> merge_convex(std::vector<Outline> pieces) {
    Outline merged;
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < pieces.size() && !changed; ++i) {
            for (std::size_t j = i + 1; j < pieces.size() && !changed; ++j) {
                if (try_merge(pieces[i], pieces[j], merged)) {
                    pieces[i] = merged;
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                }
            }
        }
    }
    return pieces;
}

}  // namespace

bool add_convex(std::span<const b2Vec2> points, ShapeSet& out) {
    return add_hull(hull_of(points), out);
}

void add_outline(std::span<const b2Vec2> outline, ShapeSet& out) {
    Outline p = weld_consecutive(outline);
    if (p.size() < 3) return;
    const float area2 = twice_area(p);
    if (std::fabs(area2) <= 2 * kMinArea) return;
    if (area2 < 0) std::reverse(p.begin(), p.end());
    drop_collinear(p);
    if (p.size() < 3) return;
    if (p.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) && is_convex(p)) {
        add_convex(p, out);
        return;
    }
    for (const Outline& piece : merge_convex(triangulate(std::move(p))))
        add_convex(piece, out);
}

void add_circle(b2Vec2 center, float radius, ShapeSet& out) {
    if (!finite(center) || !std::isfinite(radius) || radius <= 0) return;
    b2CircleShape c;
    c.m_p = center;
    c.m_radius = radius;
    out.circles.push_back(c);
}

}  // namespace brimwell::physics_detail
