#include "platform/render/batcher.h"

#include <algorithm>
#include <cmath>

namespace brimwell {

SDL_Color to_sdl_color(Color c) {
    const auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Batcher::use(SDL_Texture* texture) {
    if (texture != texture_ && !indices_.empty()) flush();
    texture_ = texture;
}

void Batcher::quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
                   SDL_Color color) {
    use(texture);
    const int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], color, uv[i]});
    // Two triangles, each corner order as SDL's software renderer recognises a rectangle.
    triangle(first, first + 1, first + 2);
    triangle(first, first + 2, first + 3);
}

void Batcher::begin_mesh(SDL_Texture* texture, int& first) {
    use(texture);
    first = static_cast<int>(vertices_.size());
}

void Batcher::flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++calls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace brimwell
