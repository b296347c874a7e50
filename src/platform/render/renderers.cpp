/*
 * Turns sprite, line and text components into canvas calls and describes their fields to the
 * registry. Drawing goes one way: `draw` leaves early when there is nothing to show, otherwise
 * places the shape by its transform and passes the canvas a colour from `drawn_color`. That colour
 * depends on whether the renderer holds its own material or still looks up the shared one by name
 * through the engine's render system.
 */
#include "platform/render/renderers.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/transform.h"
#include "platform/render/renderer_fields.h"

namespace brimwell {
namespace {

// Channel by channel, alpha included: a material alpha of 0.5 under a tint alpha of 0.5 draws at
// 0.25.
Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

Material& Renderer::material() {
    // The copy is taken once, so later changes to the shared colour no longer reach this renderer
    // until `set_material` drops it.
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
        // Looked up again on each call, so a changed shared colour shows at the next draw. An
        // unknown name, or no render system, falls through to the bare tint, as white would give.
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
    // One nonzero component is enough to override the catalogue: {2, 0} is passed on as it stands.
    const Vec2 s = size.x != 0 || size.y != 0 ? size : canvas.sprite_size(sprite);
    canvas.sprite(sprite, transform().world(), s, drawn_color());
}

void LineRenderer::set_vertex_count(int n) {
    if (n < 0) n = 0;
    // Taken before the resize, while the old last point still exists: growing from 2 points to 5
    // adds three copies of the second.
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
    // Transformed into a temporary list, so the stored points stay local and follow the object
    // when it moves. `width` is passed unscaled in both modes.
    for (const Vec3& p : positions)
        world.push_back(at.apply(p));
    canvas.polyline(world, width, drawn_color());
}

void TextMesh::draw(Canvas& canvas) {
    if (text.empty()) return;
    canvas.styled_text(text, transform().world(), character_size, drawn_color(), alignment,
                       bold ? FontWeight::Bold : FontWeight::Regular);
}

void register_sprite_renderer(Registry& registry) {
    auto sprite = registry.add<SpriteRenderer>("SpriteRenderer");
    sprite.field("sprite", &SpriteRenderer::sprite).field("size", &SpriteRenderer::size);
    renderer_fields(sprite);
}

// A line's points are written in data as a flat list of floats, x, y, z for each point.
void register_line_renderer(Registry& registry) {
    auto line = registry.add<LineRenderer>("LineRenderer");
    line.field("width", &LineRenderer::width)
        .field("use_world_space", &LineRenderer::use_world_space)
        .field("cast_shadows", &LineRenderer::cast_shadows)
        .field("receive_shadows", &LineRenderer::receive_shadows);
    renderer_fields(line);
    line.accessor<std::vector<float>>(
        "positions",
        [](const LineRenderer& l) {
            std::vector<float> out;
            for (const Vec3& p : l.positions)
                out.insert(out.end(), {p.x, p.y, p.z});
            return out;
        },
        [](LineRenderer& l, const std::vector<float>& v) {
            l.positions.clear();
            // Only whole triples become points: 7 floats give two points and the seventh is
            // ignored.
            for (std::size_t i = 0; i + 2 < v.size(); i += 3)
                l.positions.push_back({v[i], v[i + 1], v[i + 2]});
        });
}

void register_text_mesh(Registry& registry) {
    auto text = registry.add<TextMesh>("TextMesh");
    text.field("text", &TextMesh::text)
        .field("character_size", &TextMesh::character_size)
        .enum_field("alignment", &TextMesh::alignment, {"left", "center", "right"})
        .field("bold", &TextMesh::bold);
    renderer_fields(text);
}

}  // namespace brimwell
