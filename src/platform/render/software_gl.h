// Telling a GL drawn on the processor (Mesa's llvmpipe and its kin, what a machine without a
// graphics driver gets) from a graphics card's. On such a GL, SDL's accelerated renderer costs a
// core and more to show an idle menu, where SDL's own software renderer, which hands the display
// only what changed, costs a tenth of one.
#pragma once

#include <string>
#include <string_view>

struct SDL_Renderer;

namespace brimwell {

// True when `gl_renderer` (the GL_RENDERER text) names a GL that draws on the processor.
bool is_software_gl(std::string_view gl_renderer);

// The GL_RENDERER text of the GL behind `renderer`; "" when it does not draw through GL.
std::string gl_renderer_name(SDL_Renderer* renderer);

}  // namespace brimwell
