#include "platform/render/soft_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/render/soft_blend.h"

namespace brimwell {
using soft::blend;
using soft::first_pixel;
using soft::pack;
using soft::Packed;

void blend_rect(const PixelTarget& t, float x, float y, float w, float h, Rgba8 color) {
    if (color.a == 0 || !(w > 0) || !(h > 0)) return;
    const int x0 = std::max(t.x0, first_pixel(x)), x1 = std::min(t.x1, first_pixel(x + w));
    const int y0 = std::max(t.y0, first_pixel(y)), y1 = std::min(t.y1, first_pixel(y + h));
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t a = color.a;
    if (a == 255) {
        const std::uint32_t solid =
            0xff000000u | (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
        for (int row = y0; row < y1; ++row)
            std::fill(t.pixels + row * t.pitch + x0, t.pixels + row * t.pitch + x1, solid);
        return;
    }
    const std::uint32_t straight =
        (a << 24) | (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    for (int row = y0; row < y1; ++row)
        soft::blend_row(t.pixels + row * t.pitch + x0, straight, x1 - x0);
}

void cover_line_triangles(const PixelTarget& t, const std::vector<Vec2>& positions,
                          const std::vector<float>& across, const std::vector<int>& indices,
                          float edge, std::uint8_t full, LineCoverage& out) {
    out.full = full;
    if (full == 0 || !(edge > 0)) return;
    const float inv_edge = 1.0f / edge;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        Vec2 a = positions[ia], b = positions[ib], c = positions[ic];
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!(std::fabs(area) > 1e-6f)) continue;  // no area, or not finite
        if (area < 0) {
            std::swap(b, c);
            std::swap(ib, ic);
            area = -area;
        }
        const float ta = across[ia], tb = across[ib], tc = across[ic];
        const int x0 = std::max(t.x0, first_pixel(std::min({a.x, b.x, c.x})));
        const int x1 = std::min(t.x1, first_pixel(std::max({a.x, b.x, c.x})) + 1);
        const int y0 = std::max(t.y0, first_pixel(std::min({a.y, b.y, c.y})));
        const int y1 = std::min(t.y1, first_pixel(std::max({a.y, b.y, c.y})) + 1);
        if (x0 >= x1 || y0 >= y1) continue;
        // Edge functions, each positive inside: the weight of the opposite corner times the
        // area. A pixel centre exactly on an edge belongs to the triangle that owns the edge
        // by its direction, which two triangles sharing it see reversed.
        struct EdgeFn {
            float dx, dy, ox, oy;
            bool owned;
            float at(float px, float py) const { return dx * (py - oy) - dy * (px - ox); }
        };
        const auto make = [](Vec2 p, Vec2 q) {
            const float dx = q.x - p.x, dy = q.y - p.y;
            return EdgeFn{dx, dy, p.x, p.y, dy > 0 || (dy == 0 && dx < 0)};
        };
        const EdgeFn e_bc = make(b, c), e_ca = make(c, a), e_ab = make(a, b);
        const float inv_area = 1.0f / area;
        const float dv = e_bc.dy * ta + e_ca.dy * tb + e_ab.dy * tc;
        for (int row = y0; row < y1; ++row) {
            const float py = static_cast<float>(row) + 0.5f;
            // The columns this row can cover: where each edge function is not negative,
            // widened by a pixel so that the exact test below decides at the ends.
            float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
            // Across the line, linear in px too: v = v0 - dv * px.
            float v0 = 0;
            for (const EdgeFn* e : {&e_bc, &e_ca, &e_ab}) {
                // at(px, py) = dx * (py - oy) - dy * (px - ox), linear in px.
                const float base = e->dx * (py - e->oy) + e->dy * e->ox;
                v0 += base * (e == &e_bc ? ta : e == &e_ca ? tb : tc);
                if (e->dy < 0) {
                    lo = std::max(lo, -base / -e->dy - 1.0f);
                } else if (e->dy > 0) {
                    hi = std::min(hi, base / e->dy + 1.0f);
                } else if (base < 0) {
                    hi = lo;
                }
            }
            const int from = std::max(x0, static_cast<int>(std::floor(lo)));
            const int to = std::min(x1, static_cast<int>(std::ceil(hi)));
            const auto inside = [&](int col) {
                const float px = static_cast<float>(col) + 0.5f;
                const float wa = e_bc.at(px, py), wb = e_ca.at(px, py), wc = e_ab.at(px, py);
                return (wa > 0 || (wa == 0 && e_bc.owned)) && (wb > 0 || (wb == 0 && e_ca.owned)) &&
                       (wc > 0 || (wc == 0 && e_ab.owned));
            };
            // Each edge function, as computed, only grows or only shrinks along the row
            // (rounding keeps the order), so the pixels inside are one run: found from its
            // ends, and no pixel between needs the test.
            int first = from, last = to - 1;
            while (first <= last && !inside(first))
                ++first;
            while (last > first && !inside(last))
                --last;
            // Runs of the full alpha, and runs of pixels each with its own.
            LineCoverage::Run* run = nullptr;
            for (int col = first; col <= last; ++col) {
                const float px = static_cast<float>(col) + 0.5f;
                const float v = (v0 - dv * px) * inv_area;
                const float k = (0.5f - std::fabs(v - 0.5f)) * inv_edge;
                const bool solid = k >= 1;
                const auto alpha =
                    solid ? full : static_cast<std::uint32_t>(std::max(k, 0.0f) * full + 0.5f);
                if (alpha == 0) {
                    run = nullptr;
                    continue;
                }
                if (run == nullptr || (run->alphas < 0) != solid) {
                    out.runs.push_back(
                        {row, col, 0, solid ? -1 : static_cast<int>(out.alphas.size())});
                    run = &out.runs.back();
                }
                ++run->n;
                if (!solid) out.alphas.push_back(static_cast<std::uint8_t>(alpha));
            }
        }
    }
}

void blend_coverage(const PixelTarget& t, const LineCoverage& c, Rgba8 color) {
    if (color.a == 0) return;
    const Packed solid = pack(color, color.a);
    const std::uint32_t straight = (std::uint32_t{color.a} << 24) | (std::uint32_t{color.r} << 16) |
                                   (std::uint32_t{color.g} << 8) | color.b;
    for (const LineCoverage::Run& r : c.runs) {
        std::uint32_t* p = t.pixels + r.row * t.pitch + r.x0;
        if (r.alphas < 0) {
            // As blend() of the solid colour, four pixels at a time.
            if (color.a == 255) {
                std::fill(p, p + r.n, straight);
            } else if (r.n >= 4) {
                soft::blend_row(p, straight, r.n);
            } else {
                for (int i = 0; i < r.n; ++i)
                    p[i] = blend(p[i], solid);
            }
            continue;
        }
        const std::uint8_t* a = c.alphas.data() + r.alphas;
        for (int i = 0; i < r.n; ++i)
            p[i] = blend(p[i], pack(color, a[i]));
    }
}

void blend_line_triangles(const PixelTarget& t, const std::vector<Vec2>& positions,
                          const std::vector<float>& across, const std::vector<int>& indices,
                          float edge, Rgba8 color) {
    thread_local LineCoverage coverage;
    coverage.clear();
    cover_line_triangles(t, positions, across, indices, edge, color.a, coverage);
    blend_coverage(t, coverage, color);
}

}  // namespace brimwell
