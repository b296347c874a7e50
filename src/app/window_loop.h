// The game in its window: SDL events in, frames out, until the player closes the window or
// the game quits.
#pragma once

namespace brimwell {

class App;
class RenderSystem;

// Runs frames at the display's pace. Mouse and touch go to the input system, Escape and the
// Android back key are the back key, F11 switches full-screen. Returns the exit code.
int run_window_loop(App& app, RenderSystem& window);

}  // namespace brimwell
