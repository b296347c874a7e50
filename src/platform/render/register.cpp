#include "platform/render/register.h"

#include "platform/engine/registry.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"

namespace brimwell {
namespace {

// A field of floats that fills a member of another shape (a viewport, a list of points).
template <class C>
FieldInfo float_list(std::string name, std::function<void(C&, const std::vector<float>&)> set,
                     std::function<std::vector<float>(const C&)> get) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::FloatList;
    f.set = [set](Component& c, const FieldValue& v) {
        set(static_cast<C&>(c), std::get<std::vector<float>>(v));
        return true;
    };
    f.get = [get](const Component& c) -> FieldValue { return get(static_cast<const C&>(c)); };
    return f;
}

// Registers a type through the builder in a scratch registry, then adds the hand-made fields.
template <class C>
void add_with(Registry& registry, const std::string& name,
              const std::function<void(TypeBuilder<C>&)>& plain, std::vector<FieldInfo> extra) {
    Registry scratch;
    TypeBuilder<C> builder = scratch.add<C>(name);
    plain(builder);
    TypeInfo info = *scratch.find(name);
    for (FieldInfo& f : extra)
        info.fields.push_back(std::move(f));
    registry.add_type(std::move(info));
}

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
    add_with<Camera>(registry, "Camera",
                     [](TypeBuilder<Camera>& b) {
                         b.field("orthographic_size", &Camera::orthographic_size)
                             .field("depth", &Camera::depth)
                             .field("ui", &Camera::ui)
                             .field("background", &Camera::background)
                             .field("clear", &Camera::clear);
                     },
                     {float_list<Camera>(
                         "viewport",
                         [](Camera& c, const std::vector<float>& v) {
                             if (v.size() == 4) c.viewport = {v[0], v[1], v[2], v[3]};
                         },
                         [](const Camera& c) {
                             return std::vector<float>{c.viewport.x, c.viewport.y, c.viewport.width,
                                                       c.viewport.height};
                         })});

    add_with<SpriteRenderer>(
        registry, "SpriteRenderer",
        [](TypeBuilder<SpriteRenderer>& b) {
            b.field("sprite", &SpriteRenderer::sprite).field("size", &SpriteRenderer::size);
            renderer_fields(b);
        },
        {});

    add_with<LineRenderer>(registry, "LineRenderer",
                           [](TypeBuilder<LineRenderer>& b) {
                               b.field("width", &LineRenderer::width)
                                   .field("use_world_space", &LineRenderer::use_world_space)
                                   .field("cast_shadows", &LineRenderer::cast_shadows)
                                   .field("receive_shadows", &LineRenderer::receive_shadows);
                               renderer_fields(b);
                           },
                           {float_list<LineRenderer>(
                               "positions",
                               [](LineRenderer& l, const std::vector<float>& v) {
                                   l.positions.clear();
                                   for (std::size_t i = 0; i + 2 < v.size(); i += 3)
                                       l.positions.push_back({v[i], v[i + 1], v[i + 2]});
                               },
                               [](const LineRenderer& l) {
                                   std::vector<float> out;
                                   for (const Vec3& p : l.positions)
                                       out.insert(out.end(), {p.x, p.y, p.z});
                                   return out;
                               })});

    add_with<TextMesh>(registry, "TextMesh",
                       [](TypeBuilder<TextMesh>& b) {
                           b.field("text", &TextMesh::text)
                               .field("character_size", &TextMesh::character_size)
                               .enum_field("alignment", &TextMesh::alignment,
                                           {"left", "center", "right"})
                               .field("bold", &TextMesh::bold);
                           renderer_fields(b);
                       },
                       {});
}

}  // namespace brimwell
