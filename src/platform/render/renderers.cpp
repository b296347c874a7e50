#include "platform/render/renderers.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace brimwell {
namespace {

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

Material& Renderer::material() {
    if (!own_) {
        own_ = Material{material_name, Color{1, 1, 1, 1}};
        if (RenderSystem* r = engine().system<RenderSystem>()) {
            if (const Material* shared = r->shared_material(material_name))
                own_->color = shared->color;
        }
    }
    return *own_;
}

void Renderer::set_material(std::string name) {
    material_name = std::move(name);
    own_.reset();
}

Color Renderer::drawn_color() const {
    if (own_) return multiply(own_->color, tint);
    if (RenderSystem* r = engine().system<RenderSystem>()) {
        if (const Material* shared = r->shared_material(material_name))
            return multiply(shared->color, tint);
    }
    return tint;
}

DrawKey Renderer::draw_key() const {
    return {layer, transform().position().z, sorting_order};
}

void SpriteRenderer::draw(Canvas& canvas) {
    if (sprite.empty()) return;
    const Vec2 s = size.x != 0 || size.y != 0 ? size : canvas.sprite_size(sprite);
    canvas.sprite(sprite, transform().world(), s, drawn_color());
}

void LineRenderer::set_vertex_count(int n) {
    if (n < 0) n = 0;
    const Vec3 fill = positions.empty() ? Vec3{} : positions.back();
    positions.resize(static_cast<std::size_t>(n), fill);
}

void LineRenderer::set_position(int i, Vec3 p) {
    if (i >= 0 && i < vertex_count()) positions[static_cast<std::size_t>(i)] = p;
}

void LineRenderer::draw(Canvas& canvas) {
    if (positions.empty()) return;
    if (use_world_space) {
        canvas.polyline(positions, width, drawn_color());
        return;
    }
    const Placement at = transform().world();
    std::vector<Vec3> world;
    world.reserve(positions.size());
    for (const Vec3& p : positions)
        world.push_back(at.apply(p));
    canvas.polyline(world, width, drawn_color());
}

void TextMesh::draw(Canvas& canvas) {
    if (text.empty()) return;
    canvas.styled_text(text, transform().world(), character_size, drawn_color(), alignment,
                       bold ? FontWeight::Bold : FontWeight::Regular);
}

}  // namespace brimwell
