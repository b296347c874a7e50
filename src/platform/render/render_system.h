// The render system: draws the engine's picture once per frame, through every active camera
// in order of depth, from the sprite catalogue, the text of the game's font and the lines
// drawn by the player. Two backends behind one interface: a resizable window with a GPU (or
// software) renderer, whose picture is letterboxed to 16:9 between dark bars, and an
// off-screen software target with no window at all, for --headless runs and tests.
//
//   auto render = RenderSystem::create({.window = false, .data_dir = "data"});
//   if (!render) return 2;  // the log says why
//   engine.add_system(std::move(render));
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/system.h"
#include "platform/render/camera.h"

namespace brimwell {

class ScreenOverlay;
class SpriteCatalogue;

// How to make a render system.
struct RenderConfig {
    bool window = false;  // false: off-screen, no video driver needed
    int width = 1280, height = 720;
    bool fullscreen = false;           // windows only
    std::filesystem::path data_dir{};  // holds sprites.json; empty: an empty catalogue
    std::string font_path{};           // the render.font setting; empty: DejaVu Sans
    std::string title = "Brimwell";
    // Off-screen only: false draws the picture only when it is captured (a headless run's
    // `shot`), not every frame, so that long headless runs cost no drawing.
    bool draw_every_frame = true;
};

// A material as the catalogue lists it: a colour that the renderers naming it multiply with
// their own tint.
struct Material {
    std::string name;
    Color color;
};

// A copy of the picture's pixels, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB
    Color at(int x, int y) const;
};

// What the last frame cost, for tests and benchmarks.
struct FrameStats {
    int cameras = 0;
    int geometry_calls = 0;  // SDL_RenderGeometry calls
    int sprites = 0;         // sprites sent (after culling)
    int glyphs = 0;
    int line_triangles = 0;
    // Pictures drawn for the atlas, and copies of pictures made (tinted, turned or scaled),
    // while drawing this frame: none once a scene's pictures are made, unless something new
    // shows (those of a scene's load are made before its first frame, and not counted).
    int pictures_made = 0;
    double present_seconds = 0;  // how long handing the frame to the window took (vsync waits)
};

class RenderSystem : public EngineSystem {
  public:
    // Opens the window or the off-screen target, reads the catalogue and finds the font.
    // nullptr, with a log line that says what was expected and what was found, when SDL
    // cannot make them or the catalogue is broken. A missing font only disables text.
    static std::unique_ptr<RenderSystem> create(const RenderConfig& config);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Draws and (in a window) presents the frame. Cost: one pass over the live components,
    // a sort of the drawables, and about one geometry call per camera and texture page.
    void render(Engine& engine) override;
    // Makes the pictures of the new scene ahead, before its first frame is drawn, its hidden
    // panels' too (a level's complete panel, its stars at every size they pop in through),
    // so that no later frame pays for drawing a picture the first time. Nothing when the
    // picture is drawn only for shots.
    void scene_loaded(Engine& engine) override;

    // Writes the current picture as a PNG; false, with a log line, when it cannot.
    bool save_png(const std::filesystem::path& file);
    // The current picture's pixels (the window's back buffer, redrawn for the purpose).
    Picture capture();

    // The target's size in pixels (the window's drawable size, which follows resizing).
    Vec2 screen_size() const;
    // The letterboxed 16:9 rectangle of the target in pixels, x and y from the top left; the
    // cameras' viewports divide it, and pointer pixels outside it fall on the bars.
    ViewRect picture_rect() const;
    bool has_window() const;
    // Switches the window between fullscreen (the desktop's size) and windowed (F11).
    void toggle_fullscreen();
    bool fullscreen() const;
    // The colour outside the picture.
    void set_bar_color(Color c);

    const SpriteCatalogue& catalogue() const;
    // The shared material of that name (changing it changes every renderer still drawing
    // with the shared one), or nullptr when the catalogue lacks it.
    Material* shared_material(std::string_view name);
    // The catalogue size of a sprite ({0, 0} when unknown) and the size text takes, as the
    // canvas gives them, for layout outside drawing.
    Vec2 sprite_size(std::string_view name) const;
    Vec2 measure_text(std::string_view text, float height, bool bold = false);

    const FrameStats& last_frame() const;

    // The platform's layer above the picture (the caller keeps it alive; nullptr: none). Drawn
    // after every camera while it is shown; the input system hands it the presses.
    void set_overlay(ScreenOverlay* overlay);
    ScreenOverlay* overlay() const;
    // A read-out drawn above everything, the overlay included, while it is shown; it takes no
    // input (the frame-time figures). nullptr: none.
    void set_readout(ScreenOverlay* readout);
    // The display's refresh rate in hertz (60 when the system does not say).
    int refresh_rate() const;
    // A pixel of the target in overlay units (see screen_overlay.h).
    Vec2 overlay_point(Vec2 pixel) const;

  private:
    struct Impl;
    explicit RenderSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace brimwell
