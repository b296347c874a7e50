#include "platform/render/frame_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/render/sprite_catalogue.h"

namespace brimwell {
namespace {

SDL_FPoint to_fpoint(Vec2 p) {
    return {p.x, p.y};
}

// The colour of a sprite that is one plain rectangle over its whole area (no corners, edge,
// gradient or blur), which is drawn as a fill; nullptr for any other sprite.
const Color* flat_color(const SpriteDef& def) {
    if (def.layers.size() != 1) return nullptr;
    const ShapeLayer& l = def.layers.front();
    const bool plain = l.kind == ShapeKind::Rect && l.radius <= 0 && l.rotation == 0 &&
                       l.at.x == 0 && l.at.y == 0 && l.size.x >= def.size.x &&
                       l.size.y >= def.size.y && l.fill.visible && l.soft <= 0 &&
                       (l.outline_width <= 0 || l.outline.a <= 0);
    const Color& t = l.fill.top;
    const Color& b = l.fill.bottom;
    if (!plain || t.r != b.r || t.g != b.g || t.b != b.b || t.a != b.a) return nullptr;
    return &l.fill.top;
}

}  // namespace

void FrameCanvas::set_view(const CameraView& view) {
    view_ = view;
    const ViewRect& r = view.rect;
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    parts_.batcher->set_clip(
        {x0, y0, std::round(r.x + r.width) - x0, std::round(r.y + r.height) - y0});
}

bool FrameCanvas::visible(const SDL_FPoint (&c)[4]) const {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const SDL_FPoint& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const ViewRect& r = view_.rect;
    return x1 >= r.x && x0 <= r.x + r.width && y1 >= r.y && y0 <= r.y + r.height;
}

void FrameCanvas::sprite(std::string_view name, const Placement& at, Vec2 size, Color tint) {
    const SpriteDef* def = parts_.catalogue->find(name);
    if (def == nullptr) {
        if (reported_.insert(std::string(name)).second)
            log::write("render: no sprite \"" + std::string(name) +
                       "\" in the catalogue (expected one of data/sprites.json)");
        return;
    }
    // Made ahead, a picture hidden now is made for its colour when it shows (its own colour,
    // whatever fade its panel has now).
    if (preparing_ && tint.a <= 0) tint.a = 1;
    if (tint.a <= 0) return;
    // The colours that decide play are drawn in their colour-blind-safe look.
    if (!parts_.catalogue->play_colours().empty()) tint = parts_.catalogue->shown(tint);
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    const Vec2 tl = view_.to_pixel(at.apply({-hw, hh, 0}));
    const Vec2 tr = view_.to_pixel(at.apply({hw, hh, 0}));
    const Vec2 br = view_.to_pixel(at.apply({hw, -hh, 0}));
    const Vec2 bl = view_.to_pixel(at.apply({-hw, -hh, 0}));
    const SDL_FPoint corners[4] = {to_fpoint(tl), to_fpoint(tr), to_fpoint(br), to_fpoint(bl)};
    if (preparing_) {
        // Everything the scene holds, on screen now or not (a panel may slide in).
        if (flat_color(*def) != nullptr) return;
        const float w = (tr - tl).length(), h = (bl - tl).length();
        parts_.sprites->prepare(*def, w, h, every_level_);
        if (const AtlasRegion* r = parts_.sprites->region(*def, w, h, true)) {
            const SDL_FPoint uv[4] = {
                {r->u0, r->v0}, {r->u1, r->v0}, {r->u1, r->v1}, {r->u0, r->v1}};
            parts_.batcher->prepare(*r, corners, uv, to_sdl_color(tint));
        }
        return;
    }
    if (!visible(corners)) return;
    if (const Color* flat = flat_color(*def)) {
        // An upright plain rectangle (a veil, a bar) is filled: no picture to scale.
        // (Upright within a hundredth of a pixel: turns that came to rest at 0 leave a trace.)
        constexpr float kFlat = 0.01f;
        if (std::fabs(tl.y - tr.y) < kFlat && std::fabs(tl.x - bl.x) < kFlat &&
            std::fabs(br.x - tr.x) < kFlat && std::fabs(br.y - bl.y) < kFlat && tl.x < tr.x &&
            tl.y < bl.y) {
            const Color c{flat->r * tint.r, flat->g * tint.g, flat->b * tint.b, flat->a * tint.a};
            parts_.batcher->fill({tl.x, tl.y, tr.x - tl.x, bl.y - tl.y}, to_sdl_color(c));
            ++parts_.stats->sprites;
            return;
        }
    }
    const AtlasRegion* r = parts_.sprites->region(*def, (tr - tl).length(), (bl - tl).length());
    if (r == nullptr) return;
    const SDL_FPoint uv[4] = {{r->u0, r->v0}, {r->u1, r->v0}, {r->u1, r->v1}, {r->u0, r->v1}};
    parts_.batcher->picture(*r, corners, uv, to_sdl_color(tint));
    ++parts_.stats->sprites;
}

Vec2 FrameCanvas::sprite_size(std::string_view name) const {
    const SpriteDef* def = parts_.catalogue->find(name);
    return def != nullptr ? def->size : Vec2{0, 0};
}

void FrameCanvas::text(std::string_view text, const Placement& at, float height, Color color,
                       TextAlign align) {
    styled_text(text, at, height, color, align, FontWeight::Regular);
}

void FrameCanvas::styled_text(std::string_view text, const Placement& at, float height, Color color,
                              TextAlign align, FontWeight weight) {
    if (preparing_ && color.a <= 0) color.a = 1;
    if (text.empty() || height <= 0 || color.a <= 0) return;
    // The figures a label shows change most (coins, levels, a percentage): made ahead with
    // the text it holds now.
    std::string ahead;
    if (preparing_) {
        ahead = std::string(text) + "0123456789+-%";
        text = ahead;
    }
    const Vec2 origin = view_.to_pixel(at.apply({0, 0, 0}));
    const float em = (view_.to_pixel(at.apply({0, height, 0})) - origin).length();
    if (em < 1.0f) return;
    parts_.glyphs->layout(text, em, weight == FontWeight::Bold, layout_);
    if (layout_.glyphs.empty()) return;
    // Local units per cached pixel.
    const float k = height / (em / layout_.scale);
    const float width = layout_.width * k;
    const float x0 = align == TextAlign::Left     ? 0
                     : align == TextAlign::Center ? -width * 0.5f
                                                  : -width;
    // Capitals and digits are centred on the origin.
    const float baseline = -layout_.cap * k * 0.5f;
    const SDL_Color c = to_sdl_color(color);
    // Upright text at the cached size is put on whole pixels, so its letters stay crisp.
    const Vec2 right = view_.to_pixel(at.apply({1, 0, 0})) - origin;
    const bool snap =
        std::fabs(layout_.scale - 1) < 0.02f && std::fabs(right.y) < 1e-4f && right.x > 0;
    for (const PlacedGlyph& g : layout_.glyphs) {
        const float lx = x0 + g.x * k, top = baseline - g.y * k;
        const float rx = lx + g.w * k, bottom = top - g.h * k;
        SDL_FPoint q[4];
        if (snap) {
            const Vec2 p = view_.to_pixel(at.apply({lx, top, 0}));
            const float px = std::round(p.x), py = std::round(p.y);
            q[0] = {px, py}, q[1] = {px + g.w, py}, q[2] = {px + g.w, py + g.h},
            q[3] = {px, py + g.h};
        } else {
            q[0] = to_fpoint(view_.to_pixel(at.apply({lx, top, 0})));
            q[1] = to_fpoint(view_.to_pixel(at.apply({rx, top, 0})));
            q[2] = to_fpoint(view_.to_pixel(at.apply({rx, bottom, 0})));
            q[3] = to_fpoint(view_.to_pixel(at.apply({lx, bottom, 0})));
        }
        const AtlasRegion& r = g.region;
        const SDL_FPoint uv[4] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}};
        if (preparing_) {
            parts_.batcher->prepare(r, q, uv, c);
            continue;
        }
        if (!visible(q)) continue;
        parts_.batcher->picture(r, q, uv, c);
        ++parts_.stats->glyphs;
    }
}

Vec2 FrameCanvas::measure_text(std::string_view text, float height) const {
    if (height <= 0) return {0, 0};
    // Measured at a fixed size and scaled: widths are proportional to the height.
    constexpr float kMeasure = 64;
    const Vec2 m = parts_.glyphs->measure(text, kMeasure, false);
    return {m.x * height / kMeasure, text.empty() ? 0 : height};
}

void FrameCanvas::begin_frame() {
    ++frame_;
    std::erase_if(lines_, [this](const KeptLine& l) { return l.used + 1 < frame_; });
}

FrameCanvas::KeptLine& FrameCanvas::kept_line(float width, std::uint8_t alpha, float edge) {
    const SDL_FRect& clip = parts_.batcher->clip();
    const bool direct = parts_.batcher->direct();
    for (KeptLine& l : lines_) {
        if (l.width == width && l.direct == direct && l.pixels.size() == pixels_.size() &&
            (!direct || (l.alpha == alpha && l.clip.x == clip.x && l.clip.y == clip.y &&
                         l.clip.w == clip.w && l.clip.h == clip.h)) &&
            std::equal(l.pixels.begin(), l.pixels.end(), pixels_.begin(),
                       [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; })) {
            l.used = frame_;
            return l;
        }
    }
    // A line being drawn changes every frame; its earlier shapes go at the next frame.
    constexpr std::size_t kMostLines = 512;
    if (lines_.size() >= kMostLines) lines_.erase(lines_.begin());
    KeptLine& l = lines_.emplace_back();
    l.pixels = pixels_;
    l.width = width;
    l.alpha = alpha;
    l.direct = direct;
    l.clip = clip;
    l.used = frame_;
    tessellate_line(pixels_, width / (1 - edge), l.mesh);
    if (direct) parts_.batcher->cover_line(l.mesh, edge, alpha, l.coverage);
    return l;
}

void FrameCanvas::polyline(const std::vector<Vec3>& points, float width, Color color) {
    // A line's shape is kept once it is drawn; there is nothing to make ahead.
    if (preparing_ || points.empty() || width <= 0 || color.a <= 0) return;
    pixels_.clear();
    for (const Vec3& p : points)
        pixels_.push_back(view_.to_pixel(p));
    // The fade that comes closest to a pixel and a quarter, and the width widened so that the
    // middle of the fade lies on the line's true edge.
    const float px_width = width * view_.ppu;
    const float want = 1.25f / (px_width + 1.25f);
    const LineTexture* best = &parts_.lines[0];
    for (const LineTexture& t : parts_.lines) {
        if (std::fabs(std::log(t.edge / want)) < std::fabs(std::log(best->edge / want))) best = &t;
    }
    // Drawn straight into the picture, the fade is exactly that (no texture filtering
    // widens it).
    const bool direct = parts_.batcher->direct();
    const float edge = direct ? std::min(want, 0.45f) : best->edge;
    const SDL_Color c = to_sdl_color(color);
    const KeptLine& line = kept_line(px_width, c.a, edge);
    const LineMesh& mesh = line.mesh;
    if (mesh.indices.empty()) return;
    parts_.stats->line_triangles += static_cast<int>(mesh.indices.size() / 3);
    if (direct) {
        parts_.batcher->line_coverage(line.coverage, c);
        return;
    }
    const AtlasRegion& t = best->region;
    const float u = (t.u0 + t.u1) * 0.5f;
    int first = 0;
    parts_.batcher->begin_mesh(t.texture, first);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const float v = t.v0 + (t.v1 - t.v0) * mesh.across[i];
        parts_.batcher->vertex({to_fpoint(mesh.positions[i]), c, {u, v}});
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        parts_.batcher->triangle(first + mesh.indices[i], first + mesh.indices[i + 1],
                                 first + mesh.indices[i + 2]);
}

}  // namespace brimwell
