#include "platform/render/register.h"

#include "platform/engine/registry.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/render/scene_sprite.h"

namespace brimwell {
namespace {

template <class C>
void renderer_fields(TypeBuilder<C>& b) {
    // Members of the shared base need their type named to become members of C.
    b.template field<Color>("color", &C::tint)
        .template field<std::string>("material", &C::material_name)
        .template field<std::int32_t>("sorting_order", &C::sorting_order)
        .template field<std::int32_t>("layer", &C::layer);
}

}  // namespace

void register_render_components(Registry& registry) {
    // The viewport and a line's points are written in data as flat lists of floats.
    registry.add<Camera>("Camera")
        .field("orthographic_size", &Camera::orthographic_size)
        .field("depth", &Camera::depth)
        .field("ui", &Camera::ui)
        .field("background", &Camera::background)
        .field("clear", &Camera::clear)
        .accessor<std::vector<float>>(
            "viewport",
            [](const Camera& c) {
                return std::vector<float>{c.viewport.x, c.viewport.y, c.viewport.width,
                                          c.viewport.height};
            },
            [](Camera& c, const std::vector<float>& v) {
                if (v.size() == 4) c.viewport = {v[0], v[1], v[2], v[3]};
            });

    auto sprite = registry.add<SpriteRenderer>("SpriteRenderer");
    sprite.field("sprite", &SpriteRenderer::sprite).field("size", &SpriteRenderer::size);
    renderer_fields(sprite);

    registry.add<SceneSprite>("SceneSprite")
        .field("scene_prefixes", &SceneSprite::scene_prefixes)
        .field("sprites", &SceneSprite::sprites);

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
            for (std::size_t i = 0; i + 2 < v.size(); i += 3)
                l.positions.push_back({v[i], v[i + 1], v[i + 2]});
        });

    auto text = registry.add<TextMesh>("TextMesh");
    text.field("text", &TextMesh::text)
        .field("character_size", &TextMesh::character_size)
        .enum_field("alignment", &TextMesh::alignment, {"left", "center", "right"})
        .field("bold", &TextMesh::bold);
    renderer_fields(text);
}

}  // namespace brimwell
