#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>

#include "app/app.h"
#include "app/frame_meter.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/text_box.h"

namespace brimwell {
namespace {

// A frame that took longer (a stall, a dragged window) counts as this long, so that the game
// does not leap ahead.
constexpr float kLongestFrame = 0.1f;

void handle(const SDL_Event& e, Engine& engine, RenderSystem& window, Input& input,
            FrameMeter* meter) {
    switch (e.type) {
        case SDL_QUIT:
            engine.quit();
            break;
        case SDL_TEXTINPUT:
            if (UiTextBox* box = UiTextBox::focused_box()) box->insert(e.text.text);
            break;
        case SDL_KEYDOWN:
            // While a text box has the keyboard, Backspace erases (held, it repeats) and Return
            // ends the typing.
            if (UiTextBox* box = UiTextBox::focused_box()) {
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_BACKSPACE) box->erase_back();
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER) box->blur();
            }
            if (e.key.repeat != 0) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                input.press_back();
            } else if (e.key.keysym.sym == SDLK_F11) {
                window.toggle_fullscreen();
            } else if (e.key.keysym.sym == SDLK_F3 && meter != nullptr) {
                meter->toggle();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                input.pointer_down({float(e.button.x), float(e.button.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                input.pointer_up({float(e.button.x), float(e.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            input.pointer_move({float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL turns the first finger into mouse events, which are the pointer; the other
            // fingers are further touches. Finger positions come normalised to the window.
            static SDL_FingerID first = 0;
            static int down = 0;
            const bool is_first = (e.type == SDL_FINGERDOWN && down == 0) ||
                                  (e.type != SDL_FINGERDOWN && e.tfinger.fingerId == first);
            if (e.type == SDL_FINGERDOWN && down++ == 0) first = e.tfinger.fingerId;
            if (e.type == SDL_FINGERUP && down > 0) --down;
            if (is_first) break;
            const Vec2 size = window.screen_size();
            const Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            input.finger(static_cast<int>(e.tfinger.fingerId), phase, p);
            break;
        }
        default:
            break;
    }
}

}  // namespace

int run_window_loop(App& app, RenderSystem& window) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 period = static_cast<Uint64>(frequency / window.refresh_rate());
    Uint64 last = SDL_GetPerformanceCounter();
    // Presenting in step with the display makes a frame last a refresh. Where it does not (the
    // software renderer, a driver without vsync) frames come back much quicker, and the loop
    // then paces them to the refresh itself instead of spinning a core.
    int quick_frames = 0;
    bool pace = false;
    Uint64 next = last + period;
    while (!app.engine().quit_requested()) {
        Engine& engine = app.engine();
        Input* input = engine.system<Input>();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (input != nullptr) handle(e, engine, window, *input, app.frame_meter());
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = std::min(kLongestFrame,
                                  static_cast<float>(static_cast<double>(now - last) / frequency));
        last = now;
        engine.frame(dt);
        const Uint64 after = SDL_GetPerformanceCounter();
        if (!pace) {
            quick_frames = after - now < period / 2 ? quick_frames + 1 : 0;
            pace = quick_frames >= 30;
            next = after + period;
        } else if (after < next) {
            const Uint32 wait_ms =
                static_cast<Uint32>(static_cast<double>((next - after) * 1000) / frequency);
            if (wait_ms > 0) SDL_Delay(wait_ms);
            next += period;
        } else {
            next = after + period;  // late: count again from now
        }
    }
    return 0;
}

}  // namespace brimwell
