/*
 * Draws the scene's active cameras into either a window or an off-screen surface, then presents
 * the result or copies it out as pixels or a PNG. The public methods are thin and work on one
 * shared state object, whose make_parts() builds the target and drawing tools the first time they
 * are needed. A frame passes from render() to draw_frame(), which gathers and sorts the live
 * components, lets each drawable draw on the canvas under its camera's clip, and adds the overlay
 * layers last. A newly loaded scene first gets a preparing pass, run just before its first frame.
 * capture() and save_png() reuse the same drawing path, with the engine remembered from the last
 * render() call.
 */
#include "platform/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/render/animation.h"
#include "platform/render/atlas.h"
#include "platform/render/batcher.h"
#include "platform/render/camera_view.h"
#include "platform/render/changed_parts.h"
#include "platform/render/drawable.h"
#include "platform/render/fonts.h"
#include "platform/render/frame_canvas.h"
#include "platform/render/glyph_cache.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/software_gl.h"
#include "platform/render/sprite_catalogue.h"
#include "platform/render/sprite_textures.h"
#include "platform/render/ui_root_name.h"

namespace brimwell {
namespace {

// A line texture (see LineTexture): white, fading out over the outer `edge` of either side.
Raster line_profile(int border, float edge) {
    constexpr int kW = 4, kH = 128;
    Raster r;
    r.width = kW + 2 * border;
    r.height = kH + 2 * border;
    // The padding is transparent white rather than transparent black, so that filtering between
    // texels at the rim does not darken the line.
    r.pixels.assign(static_cast<std::size_t>(r.width) * r.height, 0x00ffffffu);
    for (int y = 0; y < kH; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / kH;
        const float a = std::clamp((0.5f - std::fabs(v - 0.5f)) / edge, 0.0f, 1.0f);
        const auto alpha = static_cast<std::uint32_t>(std::lround(a * 255));
        // The ramp covers the left and right padding too, so the line's ends do not fade. The
        // padding rows above and below stay transparent.
        for (int x = 0; x < r.width; ++x)
            r.pixels[static_cast<std::size_t>(y + border) * r.width + x] =
                (alpha << 24) | 0xffffffu;
    }
    return r;
}

// Lower layer, then farther z (larger), then lower order, then the scene's order.
struct Item {
    Drawable* drawable;
    DrawKey key;
    std::size_t sequence;
};
// The sequence number settles ties between equal keys, so std::sort gives the same order every
// frame although it is not stable. Within a layer, an item at z 5 is drawn before one at z 2 and
// so ends up beneath it.
bool draws_before(const Item& a, const Item& b) {
    if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
    if (a.key.z != b.key.z) return a.key.z > b.key.z;
    if (a.key.order != b.key.order) return a.key.order < b.key.order;
    return a.sequence < b.sequence;
}

// Rounds the edges instead of the size, so neighbouring rectangles meet without a gap or an
// overlap. With x 0.4 and width 10.3 the right edge is 10.7, giving 0 to 11, and a neighbour that
// starts at 10.7 also starts at pixel 11. A negative size becomes 0.
SDL_Rect round_rect(const ViewRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.width));
    const int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// A position outside the picture gives transparent black instead of reading past the pixels.
// Inside, 0x80ff0000 gives red 1, green and blue 0, and alpha 128/255, about 0.5.
Color Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
    return {static_cast<float>((p >> 16) & 0xff) / 255.0f,
            static_cast<float>((p >> 8) & 0xff) / 255.0f, static_cast<float>(p & 0xff) / 255.0f,
            static_cast<float>(p >> 24) / 255.0f};
}

struct RenderSystem::Impl {
    RenderConfig config;
    // Set when open_target() started SDL's video itself, so the destructor leaves alone video that
    // was already running.
    bool video_started = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the off-screen target
    SDL_Renderer* renderer = nullptr;
    bool is_fullscreen = false;
    Color bar{0.11f, 0.12f, 0.15f, 1};

    SpriteCatalogue catalogue;
    // Holds the materials handed out so far. A map never moves its entries, so pointers from
    // shared_material() stay valid as others are added.
    std::map<std::string, Material, std::less<>> materials;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SpriteTextures> sprites;
    std::unique_ptr<GlyphCache> glyphs;
    std::unique_ptr<Batcher> batcher;
    std::unique_ptr<FrameCanvas> canvas;

    FrameStats stats;
    Engine* last_engine = nullptr;
    std::vector<Camera*> cameras;
    // Refilled by gather() for each frame. The drawables are borrowed from the engine, so the
    // pointers are not to be used after the frame that gathered them.
    std::vector<Item> world_items, ui_items;
    // Messages of drawing errors already logged. A fault that comes back every frame is written
    // once, and items, overlay and preparing pass share the set.
    std::set<std::string> reported;
    ScreenOverlay* overlay = nullptr;
    ScreenOverlay* readout = nullptr;

    // A window drawn by SDL's software renderer hands the display only what changed.
    bool partial_present = false;
    // Starts true because the display holds nothing of the window yet. present() clears it and the
    // event watch sets it again.
    bool show_everything = true;
    ChangedParts changed;

    // Anything that spoils what the display holds of the window (uncovered, resized, shown
    // again) sends the whole picture next time.
    static int watch_window(void* self, SDL_Event* e) {
        auto* impl = static_cast<Impl*>(self);
        if (e->type == SDL_WINDOWEVENT && impl->window != nullptr &&
            e->window.windowID == SDL_GetWindowID(impl->window)) {
            impl->show_everything = true;
        }
        return 0;
    }

    // The order matters. The watch goes first because its callback reads this object and its
    // window. The canvas goes before the glyphs and sprites it points to, and those before the
    // atlas and fonts they were built on. The renderer is destroyed before the surface or window
    // it draws into. Null checks let this run after an open_target() that stopped halfway.
    ~Impl() {
        if (partial_present) SDL_DelEventWatch(&Impl::watch_window, this);
        canvas.reset();
        glyphs.reset();
        sprites.reset();
        atlas.reset();
        fonts.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Kept apart from open_target() so that create() can refuse a bad size at once even when the
    // target itself is opened later.
    bool size_ok() const {
        if (config.width > 0 && config.height > 0) return true;
        log::write("render: expected a picture size above 0 x 0, got " +
                   std::to_string(config.width) + " x " + std::to_string(config.height));
        return false;
    }

    // On failure whatever was already made stays in the members, and the destructor releases it.
    // The hints come first because SDL reads them when it creates the renderer and its textures.
    bool open_target() {
        const RenderConfig& c = config;
        if (!size_ok()) return false;
        // Batching stays on even when a render driver is named in the environment.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (!c.window) {
            surface =
                SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface == nullptr) {
                log::write("render: cannot make an off-screen picture of " +
                           std::to_string(c.width) + " x " + std::to_string(c.height) + ": " +
                           SDL_GetError());
                return false;
            }
            renderer = SDL_CreateSoftwareRenderer(surface);
            if (renderer == nullptr) {
                log::write(std::string("render: cannot make the software renderer: ") +
                           SDL_GetError());
                return false;
            }
            return true;
        }
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                log::write(std::string("render: cannot start SDL video (expected a display, "
                                       "or use --headless): ") +
                           SDL_GetError());
                return false;
            }
            video_started = true;
        }
        // Drawn in software, the picture goes to the display as it is (X's shared memory),
        // not through a GPU texture that a software GL would copy again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (c.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  c.width, c.height, flags);
        if (window == nullptr) {
            log::write(std::string("render: cannot open a window: ") + SDL_GetError());
            return false;
        }
        is_fullscreen = c.fullscreen;
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Falls back in two cases: no accelerated renderer can be made, or the one made turns out
        // to run on the processor. The check further down catches a failure of either software
        // attempt.
        if (renderer == nullptr) {
            log::write(std::string("render: no accelerated renderer (") + SDL_GetError() +
                       "); drawing in software");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        } else if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
            // A GL drawn on the processor is the dearer way to draw in software; a renderer
            // named in the environment (SDL_RENDER_DRIVER) is kept whatever it is.
            const std::string gl = gl_renderer_name(renderer);
            if (is_software_gl(gl)) {
                log::write("render: the GL draws on the processor (" + gl +
                           "); drawing with SDL's software renderer instead");
                // A window can have one renderer at a time, so the old one must go before the next
                // is created.
                SDL_DestroyRenderer(renderer);
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            }
        }
        if (renderer == nullptr) {
            log::write(std::string("render: cannot make a renderer for the window: ") +
                       SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(window, 320, 180);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            log::write(std::string("render: drawing with SDL's ") + info.name + " renderer");
            // Goes by the name of the renderer actually obtained, so a software renderer chosen
            // through the environment also gets partial presenting.
            if (info.name != nullptr && std::string_view(info.name) == "software") {
                partial_present = true;
                SDL_AddEventWatch(&Impl::watch_window, this);
            }
        }
        return true;
    }

    // Until the renderer exists, as in an on-demand run that has drawn nothing yet, the configured
    // size stands in, so layout questions can be answered without opening the target.
    Vec2 screen() const {
        int w = 0, h = 0;
        if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
            return {static_cast<float>(config.width), static_cast<float>(config.height)};
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    void draw_overlay(ViewRect picture);
    void prepare_scene(Engine& engine);
    // The new scene's pictures are made before its first frame is drawn, when its scripts
    // have started and its cameras are fitted to the picture.
    bool prepare_pending = false;
    // Whether pictures wait for their sizes to hold before they are made and kept: when
    // frames follow each other. A picture drawn only for a shot has no frames before it.
    bool steady_sizes() const { return window != nullptr || config.draw_every_frame; }
    // A running total, not a count per frame: draw_frame() subtracts the value it had at the
    // start. It needs the atlas and batcher, so make_parts() must have succeeded.
    std::size_t pictures_made() const { return atlas->added() + batcher->copies_made(); }

    // Hands the frame to the window: in software, only the parts that changed since the
    // last frame (the window's surface is the picture SDL drew into).
    void present() {
        SDL_Surface* shown = partial_present ? SDL_GetWindowSurface(window) : nullptr;
        // SDL queues drawing commands, so they are flushed before the surface is compared;
        // otherwise the newest drawing would not be in its pixels. If the surface cannot be read
        // directly or the flush fails, SDL presents the whole frame.
        if (shown == nullptr || SDL_MUSTLOCK(shown) || SDL_RenderFlush(renderer) != 0) {
            SDL_RenderPresent(renderer);
            return;
        }
        const std::vector<SDL_Rect>& parts = changed.find(*shown, show_everything);
        // Cleared before the update so that a failed update can set it again and the next frame
        // sends everything.
        show_everything = false;
        if (parts.empty()) return;
        if (SDL_UpdateWindowSurfaceRects(window, parts.data(), static_cast<int>(parts.size())) !=
            0) {
            show_everything = true;
        }
    }
    // Opens the target and makes the atlas, the font and the canvas, once; false (with a
    // log line) when they cannot be made.
    bool make_parts();
    // Stops make_parts() from trying again, and logging again, on every frame after it has failed
    // once.
    bool failed = false;

    // Sorts the active components into cameras, interface items and world items. Components that
    // are neither camera nor drawable are passed over, and a camera is never treated as a
    // drawable.
    void gather(Engine& engine) {
        cameras.clear();
        world_items.clear();
        ui_items.clear();
        std::size_t sequence = 0;
        for (Component* c : engine.all_components<Component>()) {
            if (!c->is_active_and_enabled()) continue;
            if (auto* cam = component_cast<Camera>(c)) {
                cameras.push_back(cam);
                continue;
            }
            auto* d = dynamic_cast<Drawable*>(c);
            if (d == nullptr) continue;
            Item item{d, d->draw_key(), sequence++};
            (under_ui_root(c->game_object()) ? ui_items : world_items).push_back(item);
        }
        // A stable sort keeps cameras of equal depth in the engine's order, so which one draws on
        // top does not change between frames.
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        std::sort(world_items.begin(), world_items.end(), draws_before);
        std::sort(ui_items.begin(), ui_items.end(), draws_before);
    }

    // The picture a software window draws into, when its pixels are 32-bit with alpha (or
    // its place) on top; nullptr otherwise, and SDL draws everything.
    SDL_Surface* window_pixels() const {
        // The window's surface is requested only under SDL's software renderer, which draws into
        // that same surface. SDL does not allow it to be mixed with other renderers on the window.
        if (!partial_present) return nullptr;
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (s == nullptr || SDL_MUSTLOCK(s)) return nullptr;
        const Uint32 f = s->format->format;
        return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
    }

    void draw_frame(Engine& engine) {
        if (!make_parts()) return;
        // Fetched anew each frame because SDL invalidates a window's surface when the window is
        // resized.
        if (window != nullptr) batcher->set_surface(window_pixels());
        stats = {};
        // Taken after make_parts(), so the line textures made there do not count towards the first
        // frame.
        const std::size_t made_before = pictures_made();
        batcher->reset_calls();
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        const SDL_Color bar_color = to_sdl_color(bar);
        SDL_SetRenderDrawColor(renderer, bar_color.r, bar_color.g, bar_color.b, 255);

        gather(engine);
        canvas->begin_frame();
        sprites->begin_frame();
        batcher->begin_frame(steady_sizes());
        const Vec2 size = screen();
        const ViewRect picture = letterbox(size);
        // Off screen, the bars' clear is skipped when the first camera clears the whole
        // target anyway (in software a clear is a pass over every pixel; a GPU starts its
        // frame with one).
        bool covered = false;
        if (window == nullptr && !cameras.empty() && cameras.front()->clear) {
            const SDL_Rect first = round_rect(camera_view(*cameras.front(), picture).rect);
            // On a 1280 by 720 target a full camera covers everything and the clear is skipped. On
            // 1000 by 720 the 16:9 picture is 562.5 high, so the test fails and the bars are
            // painted.
            covered = first.x <= 0 && first.y <= 0 &&
                      static_cast<float>(first.x + first.w) >= size.x &&
                      static_cast<float>(first.y + first.h) >= size.y;
        }
        if (!covered) SDL_RenderClear(renderer);
        for (Camera* cam : cameras) {
            const CameraView view = camera_view(*cam, picture);
            const SDL_Rect clip = round_rect(view.rect);
            // A camera whose rectangle rounds to nothing is neither drawn nor counted in the
            // statistics.
            if (clip.w <= 0 || clip.h <= 0) continue;
            ++stats.cameras;
            SDL_RenderSetClipRect(renderer, &clip);
            canvas->set_view(view);
            if (cam->clear) batcher->clear(clip, to_sdl_color(cam->background));
            // The whole list is drawn again for each camera of its kind, so two world cameras draw
            // every world item twice.
            for (const Item& item : cam->ui ? ui_items : world_items) {
                // The try block surrounds a single item, so one that throws does not keep the rest
                // of the scene from being drawn.
                try {
                    item.drawable->draw(*canvas);
                } catch (const std::exception& e) {
                    // A widget whose object went missing skips its drawing; said once.
                    if (reported.insert(e.what()).second)
                        log::write(std::string("Error drawing: ") + e.what());
                }
            }
            // Ends this camera's drawing while its clip is still set, before the next camera or
            // the overlay changes it.
            batcher->finish();
        }
        draw_overlay(picture);
        SDL_RenderSetClipRect(renderer, nullptr);
        // Read after the overlay is drawn, so the overlay's calls and pictures are included in the
        // frame's figures.
        stats.geometry_calls = batcher->calls();
        stats.pictures_made = static_cast<int>(pictures_made() - made_before);
    }
};

namespace {
// The overlay's view: the whole picture, 480 overlay units high, centred on the origin.
CameraView overlay_view(ViewRect picture) {
    CameraView view;
    view.rect = picture;
    view.ppu = picture.height / kOverlayHeight;
    view.centre_x = picture.x + picture.width * 0.5f;
    view.centre_y = picture.y + picture.height * 0.5f;
    return view;
}
}  // namespace

void RenderSystem::Impl::draw_overlay(ViewRect picture) {
    // The order of the list puts the read-out on top of the overlay.
    for (ScreenOverlay* layer : {overlay, readout}) {
        if (layer == nullptr || !layer->shown()) continue;
        const SDL_Rect clip = round_rect(picture);
        if (clip.w <= 0 || clip.h <= 0) return;
        SDL_RenderSetClipRect(renderer, &clip);
        canvas->set_view(overlay_view(picture));
        try {
            layer->draw(*canvas);
        } catch (const std::exception& e) {
            if (reported.insert(e.what()).second)
                log::write(std::string("Error drawing the overlay: ") + e.what());
        }
        batcher->flush();
    }
}

namespace {
// Whether a clip player moves the object (it plays on its object and the objects beneath).
bool animated(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o->get_component<ClipPlayer>() != nullptr) return true;
    }
    return false;
}
}  // namespace

// Runs the ordinary draw calls with the canvas in preparing mode. It does nothing when sizes are
// not steady, that is, when pictures are drawn only for shots.
void RenderSystem::Impl::prepare_scene(Engine& engine) {
    if (!steady_sizes() || !make_parts()) return;
    if (window != nullptr) batcher->set_surface(window_pixels());
    gather(engine);
    // Every drawable, shown now or not, through the cameras that will show it.
    world_items.clear();
    ui_items.clear();
    for (Drawable* d : engine.all_components<Drawable>()) {
        auto* c = dynamic_cast<Component*>(d);
        if (c == nullptr) continue;
        (under_ui_root(c->game_object()) ? ui_items : world_items).push_back({d, {}, 0});
    }
    const ViewRect picture = letterbox(screen());
    for (Camera* cam : cameras) {
        const CameraView view = camera_view(*cam, picture);
        const SDL_Rect clip = round_rect(view.rect);
        if (clip.w <= 0 || clip.h <= 0) continue;
        canvas->set_view(view);
        for (const Item& item : cam->ui ? ui_items : world_items) {
            // The cast cannot give null here, because drawables that are not components were left
            // out when the lists were built.
            const auto* c = dynamic_cast<Component*>(item.drawable);
            canvas->set_preparing(true, animated(c->game_object()));
            try {
                item.drawable->draw(*canvas);
            } catch (const std::exception& e) {
                if (reported.insert(e.what()).second)
                    log::write(std::string("Error drawing: ") + e.what());
            }
        }
    }
    // Must be switched off before draw_frame(), which uses the same canvas for the real picture.
    canvas->set_preparing(false);
    // These entries carry empty keys and include hidden objects, so they are dropped; the next
    // gather() fills the lists properly.
    world_items.clear();
    ui_items.clear();
}

// Only sets a flag; the work waits for the next render(). Several loads before that frame lead to
// a single preparing pass.
void RenderSystem::scene_loaded(Engine&) {
    impl_->prepare_pending = true;
}

RenderSystem::RenderSystem(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RenderSystem::~RenderSystem() = default;

// A non-null canvas marks success, which is why it is made last. Later calls return at once, so
// callers may ask before every use. The parts are built once and never replaced, so the pointers
// between them hold.
bool RenderSystem::Impl::make_parts() {
    if (canvas != nullptr) return true;
    if (failed) return false;
    failed = true;  // until everything below is made
    if (!open_target()) return false;
    fonts = std::make_unique<FontSet>(config.font_path);
    // Drawn in software, straight into the picture's pixels where it can.
    const bool soft = surface != nullptr || partial_present;
    atlas = std::make_unique<Atlas>(renderer, soft);
    sprites = std::make_unique<SpriteTextures>(*atlas, *fonts, soft);
    sprites->set_wait_for_steady(steady_sizes());
    glyphs = std::make_unique<GlyphCache>(*atlas, *fonts);
    // The surface is null for a window here; draw_frame() supplies the window's own pixels each
    // frame.
    batcher = std::make_unique<Batcher>(renderer, surface);
    CanvasParts parts;
    parts.catalogue = &catalogue;
    parts.sprites = sprites.get();
    parts.glyphs = glyphs.get();
    parts.batcher = batcher.get();
    // The canvas keeps working with this one object, so draw_frame() resets the figures by
    // assigning to it in place.
    parts.stats = &stats;
    constexpr int border = 2;
    // Makes one texture for each entry of kLineEdges and stores it beside its edge width. All must
    // exist before the canvas is built from the parts.
    for (std::size_t i = 0; i < kLineEdges.size(); ++i) {
        auto line = atlas->add(line_profile(border, kLineEdges[i]), border);
        if (!line) {
            log::write("render: cannot make the line textures");
            return false;
        }
        parts.lines[i] = {*line, kLineEdges[i]};
    }
    canvas = std::make_unique<FrameCanvas>(parts);
    failed = false;
    return true;
}

// The catalogue is loaded into its final place before make_parts() passes its address to the
// canvas. A broken catalogue or an unusable target gives nullptr, and the half-built state is
// released on return.
std::unique_ptr<RenderSystem> RenderSystem::create(const RenderConfig& config) {
    auto impl = std::make_unique<Impl>();
    impl->config = config;
    if (!config.data_dir.empty()) {
        try {
            impl->catalogue = SpriteCatalogue::load(config.data_dir / "sprites.json");
        } catch (const CatalogueError& e) {
            log::write(std::string("render: ") + e.what());
            return nullptr;
        }
    }
    // A catalogue without a default material gets a white one, which leaves a renderer's own tint
    // unchanged when multiplied.
    if (impl->catalogue.material("default") == nullptr)
        impl->materials["default"] = Material{"default", Color{1, 1, 1, 1}};
    // An off-screen picture drawn only when captured (a headless run's shot) makes its
    // picture, atlas and font when first asked for them: most headless runs never are.
    const bool on_demand = !config.window && !config.draw_every_frame;
    // An on-demand run checks just the size here. If its target cannot be opened, that shows
    // later, as an empty picture from capture().
    if (on_demand ? !impl->size_ok() : !impl->make_parts()) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(impl)));
}

void RenderSystem::render(Engine& engine) {
    // Remembered before the early return, so that capture() has something to draw in on-demand
    // runs. It is a borrowed pointer: the engine must still be alive when capture() is called.
    impl_->last_engine = &engine;
    if (impl_->window == nullptr && !impl_->config.draw_every_frame) return;
    // The flag is cleared as it is read, so the preparing pass runs once per load, ahead of the
    // scene's first frame.
    if (std::exchange(impl_->prepare_pending, false)) impl_->prepare_scene(engine);
    impl_->draw_frame(engine);
    if (impl_->window != nullptr) {
        // Times the handover alone, after draw_frame() has reset the statistics, so drawing time
        // is not included.
        const Uint64 before = SDL_GetPerformanceCounter();
        impl_->present();
        impl_->stats.present_seconds = static_cast<double>(SDL_GetPerformanceCounter() - before) /
                                       static_cast<double>(SDL_GetPerformanceFrequency());
    }
}

// Returns a 0 by 0 picture when the target cannot be made or read. With an off-screen target drawn
// every frame, the last frame's pixels are read as they are. If render() was never called, no
// scene is drawn first.
Picture RenderSystem::capture() {
    // A window's back buffer is undefined after presenting, so the frame is drawn again.
    // An off-screen picture drawn only on demand is drawn now.
    const bool stale = impl_->window != nullptr || !impl_->config.draw_every_frame;
    if (stale && impl_->last_engine != nullptr) impl_->draw_frame(*impl_->last_engine);
    Picture p;
    if (!impl_->make_parts()) return p;
    const Vec2 s = impl_->screen();
    p.width = static_cast<int>(s.x);
    p.height = static_cast<int>(s.y);
    p.argb.resize(static_cast<std::size_t>(p.width) * p.height);
    // The pitch is exactly four bytes per pixel, 5120 for a width of 1280, so the rows lie in argb
    // without padding, as Picture::at() expects.
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.argb.data(),
                             p.width * 4) != 0) {
        log::write(std::string("render: cannot read the picture back: ") + SDL_GetError());
        p.width = p.height = 0;
        p.argb.clear();
    }
    return p;
}

bool RenderSystem::save_png(const std::filesystem::path& file) {
    Picture p = capture();
    if (p.width == 0) return false;
    // The surface borrows the pixels of p instead of copying them, so p must stay alive and
    // unresized until the surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.argb.data(), p.width, p.height, 32,
                                                        p.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        log::write(std::string("render: cannot wrap the picture for saving: ") + SDL_GetError());
        return false;
    }
    const int result = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (result != 0) {
        log::write("render: cannot write " + file.string() +
                   " (expected a writable PNG path): " + IMG_GetError());
        return false;
    }
    return true;
}

Vec2 RenderSystem::screen_size() const {
    return impl_->screen();
}
ViewRect RenderSystem::picture_rect() const {
    return letterbox(impl_->screen());
}
bool RenderSystem::has_window() const {
    return impl_->window != nullptr;
}
bool RenderSystem::fullscreen() const {
    return impl_->is_fullscreen;
}
// Takes effect with the next frame drawn. The colour's alpha is not used, since the bars are
// cleared fully opaque.
void RenderSystem::set_bar_color(Color c) {
    impl_->bar = c;
}

void RenderSystem::toggle_fullscreen() {
    if (impl_->window == nullptr) return;
    const bool want = !impl_->is_fullscreen;
    if (SDL_SetWindowFullscreen(impl_->window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::write(std::string("render: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    // Changed only after SDL has accepted the switch, so a failed attempt leaves fullscreen()
    // telling the window's real state.
    impl_->is_fullscreen = want;
}

const SpriteCatalogue& RenderSystem::catalogue() const {
    return impl_->catalogue;
}

// Materials are copied from the catalogue on first request and shared afterwards. A change made
// through the pointer is therefore seen by later callers, while the catalogue keeps its own
// colour.
Material* RenderSystem::shared_material(std::string_view name) {
    auto it = impl_->materials.find(name);
    if (it != impl_->materials.end()) return &it->second;
    if (const Color* c = impl_->catalogue.material(name)) {
        auto [slot, added] =
            impl_->materials.emplace(std::string(name), Material{std::string(name), *c});
        return &slot->second;
    }
    return nullptr;
}

Vec2 RenderSystem::sprite_size(std::string_view name) const {
    const SpriteDef* def = impl_->catalogue.find(name);
    return def != nullptr ? def->size : Vec2{0, 0};
}

// Measures at a fixed height of 64 and scales the width, so the proportions are the same at every
// height. Text 320 wide at 64 is 320 * 16 / 64 = 80 wide at height 16. Empty text has height 0.
// The first call may open the target, since the glyphs come from make_parts().
Vec2 RenderSystem::measure_text(std::string_view text, float height, bool bold) {
    if (height <= 0) return {0, 0};
    constexpr float kMeasure = 64;
    if (!impl_->make_parts()) return {0, 0};
    const Vec2 m = impl_->glyphs->measure(text, kMeasure, bold);
    return {m.x * height / kMeasure, text.empty() ? 0 : height};
}

// Refers to the live figures, which the next frame or a redraw by capture() overwrites; copy them
// to compare frames.
const FrameStats& RenderSystem::last_frame() const {
    return impl_->stats;
}

void RenderSystem::set_overlay(ScreenOverlay* overlay) {
    impl_->overlay = overlay;
}
void RenderSystem::set_readout(ScreenOverlay* readout) {
    impl_->readout = readout;
}

int RenderSystem::refresh_rate() const {
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it does not know it, so that also falls through to the default,
    // as does having no window.
    if (impl_->window != nullptr && SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 &&
        mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

ScreenOverlay* RenderSystem::overlay() const {
    return impl_->overlay;
}
// Turns pixels, where y grows downwards, into units where y grows upwards from the centre. With a
// 1280 by 720 picture, pixel (640, 360) is (0, 0) and pixel (1280, 0) is about (426.7, 240).
// Points on the bars give values beyond the picture's edges.
Vec2 RenderSystem::overlay_point(Vec2 pixel) const {
    const CameraView v = overlay_view(picture_rect());
    return {(pixel.x - v.centre_x) / v.ppu, (v.centre_y - pixel.y) / v.ppu};
}

}  // namespace brimwell
