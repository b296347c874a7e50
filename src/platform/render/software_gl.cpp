#include "platform/render/software_gl.h"

#include <SDL.h>

namespace brimwell {

bool is_software_gl(std::string_view gl_renderer) {
    // Mesa's processor drivers: llvmpipe, softpipe, the old swrast ("Software Rasterizer" in
    // some builds) and OpenSWR.
    for (std::string_view name :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR ("}) {
        if (gl_renderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

std::string gl_renderer_name(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr)
        return {};
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
    // SDL's GL renderers leave their context current once made.
    if (SDL_GL_GetCurrentContext() == nullptr) return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr) return {};
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = get_string(kGlRenderer);
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

}  // namespace brimwell
