// Collects the triangles of a frame and sends them to SDL in as few SDL_RenderGeometry calls
// as the draw order allows: consecutive pictures from the same texture page go in one call.
// Internal to the render module.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/atlas.h"
#include "platform/render/polyline.h"
#include "platform/render/scaled_pictures.h"
#include "platform/render/soft_raster.h"
#include "platform/render/turned_pictures.h"

namespace brimwell {

SDL_Color to_sdl_color(Color c);

class Batcher {
  public:
    // `direct`: the off-screen picture the renderer draws into, where fills and lines are
    // drawn straight into its pixels (SDL's software renderer is many times slower at
    // them); nullptr for a window, where SDL draws everything.
    explicit Batcher(SDL_Renderer* renderer, SDL_Surface* direct = nullptr)
        : renderer_(renderer), surface_(direct) {}

    // Draws straight into `direct` from now on (nullptr: everything through SDL); a window's
    // surface changes with its size.
    void set_surface(SDL_Surface* direct) { surface_ = direct; }
    // Where the quads go: an upright quad is cut to this rectangle (the camera's viewport)
    // before SDL gets it, because SDL's software renderer scales a picture that reaches past
    // its target through a temporary surface of the picture's whole size.
    void set_clip(const SDL_FRect& clip) { clip_ = clip; }
    // A quad with corners in drawing order (top left, top right, bottom right, bottom left).
    void quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
              SDL_Color color);
    // A picture of the atlas on a quad, as quad(). An upright one (within a hundredth of a
    // pixel) drawn at another size than its own, whose pixels the atlas keeps, is drawn
    // straight into the off-screen picture: SDL's software renderer scales each picture
    // through temporary surfaces of its size, which for a panel's card costs milliseconds.
    void picture(const AtlasRegion& region, const SDL_FPoint (&corners)[4],
                 const SDL_FPoint (&uv)[4], SDL_Color color);
    // Makes and keeps what picture() would draw the same picture from (its tinted, turned or
    // scaled copy), drawing nothing: done ahead, so that its first frame costs no more than
    // the next.
    void prepare(const AtlasRegion& region, const SDL_FPoint (&corners)[4],
                 const SDL_FPoint (&uv)[4], SDL_Color color);
    // A rectangle of one colour, blended over what is drawn (in a software renderer a fill
    // costs a fraction of a scaled, tinted picture).
    void fill(const SDL_FRect& rect, SDL_Color color);
    // Whether lines go straight into the picture (line()) rather than through SDL.
    bool direct() const { return surface_ != nullptr; }
    // A line's triangles in `color`, straight into the off-screen picture, their alpha
    // fading over the outer `edge` share of either side. Only when direct().
    void line(const LineMesh& mesh, float edge, SDL_Color color);
    // The coverage of a line's triangles inside the clip, for a colour of alpha `alpha`, to
    // be blended by line_coverage() now and in later frames. Only when direct().
    void cover_line(const LineMesh& mesh, float edge, std::uint8_t alpha, LineCoverage& out) const;
    void line_coverage(const LineCoverage& coverage, SDL_Color color);
    const SDL_FRect& clip() const { return clip_; }
    // Triangles over vertices of the batch: `first` is the index the next vertex gets.
    void begin_mesh(SDL_Texture* texture, int& first);
    void vertex(const SDL_Vertex& v) { vertices_.push_back(v); }
    void triangle(int a, int b, int c) {
        indices_.push_back(a), indices_.push_back(b), indices_.push_back(c);
    }
    // Sends what is collected; called at a texture change, a clip change and the frame's end.
    void flush();
    // Fills `rect` with `color`, replacing what is there (a camera's background). Off screen
    // the fill waits for the first thing drawn, and is left out when that is an opaque
    // picture over the whole viewport; finish() or any drawing does it.
    void clear(const SDL_Rect& rect, SDL_Color color);
    // Does a clear that still waits, so that the picture is complete.
    void finish() {
        clear_now();
        flush();
    }

    // A new frame begins; with `wait_for_steady`, a scaled picture is kept once it holds its
    // size and place for two frames (see ScaledPictures), else at once.
    void begin_frame(bool wait_for_steady) {
        scaled_.set_wait_for_steady(wait_for_steady);
        scaled_.begin_frame();
    }

    // How many tinted, turned or scaled copies of pictures were made so far.
    std::size_t copies_made() const { return scaled_.made() + turned_.made(); }

    int calls() const { return calls_; }
    void reset_calls() { calls_ = 0; }

  private:
    void use(SDL_Texture* texture);
    // Draws a small picture at its own size, upright or turned, straight into the off-screen
    // picture from the kept tinted and turned copies; false when it is not such a picture.
    // With `draw` false it only makes the copy (see prepare()).
    bool turned(const AtlasRegion& region, const SDL_FPoint (&corners)[4],
                const SDL_FPoint (&uv)[4], SDL_Color color, bool draw);
    void show(const AtlasRegion& region, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
              SDL_Color color, bool draw);
    // Sends what is collected and lets SDL finish drawing, so that the pixels are current.
    bool settle();
    void clear_now();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    ScaledPictures scaled_;
    TurnedPictures turned_;
    SDL_Texture* texture_ = nullptr;
    SDL_FRect clip_{-1e9f, -1e9f, 2e9f, 2e9f};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int calls_ = 0;
    bool pending_clear_ = false;
    SDL_Rect clear_rect_{};
    SDL_Color clear_color_{};
};

}  // namespace brimwell
