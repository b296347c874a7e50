// The canvas the drawables of one camera draw on during a frame: sprites from the atlas,
// text from the glyph cache and lines as triangle strips, all mapped through the camera's
// view and handed to the batcher. Internal to the render module.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "platform/render/batcher.h"
#include "platform/render/camera_view.h"
#include "platform/render/canvas.h"
#include "platform/render/glyph_cache.h"
#include "platform/render/polyline.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_textures.h"

namespace brimwell {

// A picture lines are drawn with: white, its alpha fading to nothing over the outer `edge`
// share of either side. Lines choose the one whose fade comes to about a pixel and a quarter
// on screen, so that thin and thick lines alike get smooth, not blurry, edges.
struct LineTexture {
    AtlasRegion region;
    float edge = 0.2f;
};
inline constexpr std::array<float, 5> kLineEdges = {0.4f, 0.2f, 0.1f, 0.05f, 0.025f};

// The parts of the render system a canvas draws with.
struct CanvasParts {
    const SpriteCatalogue* catalogue = nullptr;
    SpriteTextures* sprites = nullptr;
    GlyphCache* glyphs = nullptr;
    Batcher* batcher = nullptr;
    std::array<LineTexture, kLineEdges.size()> lines;
    FrameStats* stats = nullptr;
};

class FrameCanvas : public Canvas {
  public:
    explicit FrameCanvas(CanvasParts parts) : parts_(parts) {}
    // Draws through `view` from now on; quads are cut to its viewport, whole pixels as the
    // render system clips.
    void set_view(const CameraView& view);

    void sprite(std::string_view name, const Placement& at, Vec2 size, Color tint) override;
    Vec2 sprite_size(std::string_view name) const override;
    void text(std::string_view text, const Placement& at, float height, Color color,
              TextAlign align) override;
    void styled_text(std::string_view text, const Placement& at, float height, Color color,
                     TextAlign align, FontWeight weight) override;
    Vec2 measure_text(std::string_view text, float height) const override;
    void polyline(const std::vector<Vec3>& points, float width, Color color) override;

    // A new frame begins: lines not drawn in the last one are forgotten.
    void begin_frame();
    // Makes the pictures of what is drawn from now on, drawing nothing (see
    // Canvas::preparing()); `every_level` also makes every smaller size of the sprites (for
    // drawables whose size animates). Off again with `on` false.
    void set_preparing(bool on, bool every_level = false) {
        preparing_ = on;
        every_level_ = on && every_level;
    }
    bool preparing() const override { return preparing_; }

  private:
    bool visible(const SDL_FPoint (&c)[4]) const;

    // A line as it was last drawn: its points in pixels and what was made of them. A finished
    // line drawn again at the same pixels reuses its triangles and, off screen, its coverage.
    struct KeptLine {
        std::vector<Vec2> pixels;
        float width = 0;
        std::uint8_t alpha = 0;
        bool direct = false;
        SDL_FRect clip{};
        LineMesh mesh;
        LineCoverage coverage;
        std::uint64_t used = 0;
    };
    KeptLine& kept_line(float width, std::uint8_t alpha, float edge);

    CanvasParts parts_;
    CameraView view_;
    TextLayout layout_;
    std::vector<Vec2> pixels_;
    std::vector<KeptLine> lines_;
    std::uint64_t frame_ = 0;
    bool preparing_ = false, every_level_ = false;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace brimwell
