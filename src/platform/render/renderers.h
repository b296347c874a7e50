// The world's drawable components: sprites, lines and text meshes. Each draws in the colour
// of its material times its own tint, and each has its own material instance once a script
// asks for it, so that colouring one grain colours only that grain. Registered for the data
// files by register_render_components (register.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/drawable.h"
#include "platform/render/render_system.h"
#include "platform/render/tinted.h"

namespace brimwell {

// What the three renderers share: a material by name, a tint and a place in the draw order.
class Renderer : public Component, public Drawable, public Tinted {
  public:
    // The name of the shared material in the catalogue ("default": plain white).
    std::string material_name = "default";
    // Draw order within the same layer and z: lower first.
    std::int32_t sorting_order = 0;
    std::int32_t layer = 0;

    // This renderer's own material: made on first call as a copy of the shared one (white
    // when the catalogue lacks it), so changing its colour changes only this renderer.
    Material& material();
    // Draws with another shared material from now on, dropping the own copy.
    void set_material(std::string name);
    // The colour drawn: the material's colour (own copy, else shared) times the tint.
    Color drawn_color() const;

    Color color() const override { return tint; }
    void set_color(Color c) override { tint = c; }
    DrawKey draw_key() const override;

    Color tint{1, 1, 1, 1};

  private:
    std::optional<Material> own_;
};

// A catalogue sprite centred on its object, `size` in the object's units.
class SpriteRenderer : public Renderer {
  public:
    std::string sprite;
    // {0, 0}: the sprite's own size in the catalogue.
    Vec2 size{0, 0};

    void draw(Canvas& canvas) override;
};

// A line through points, as the player draws them (the line template carries one).
class LineRenderer : public Renderer {
  public:
    // World points (or the object's local points when use_world_space is false).
    std::vector<Vec3> positions;
    float width = 0.3f;
    bool use_world_space = true;
    // Kept for the line template's data; shadows are not drawn.
    bool cast_shadows = false;
    bool receive_shadows = false;

    // Sets the number of points; new points repeat the last one (the origin when there is
    // none), so a line never reaches out to a stray point before it is set.
    void set_vertex_count(int n);
    int vertex_count() const { return static_cast<int>(positions.size()); }
    // Sets point i; outside 0..count-1 does nothing.
    void set_position(int i, Vec3 p);

    void draw(Canvas& canvas) override;
};

// One line of text on its object, letters `character_size` high (the font's em height).
class TextMesh : public Renderer {
  public:
    std::string text;
    float character_size = 1;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;

    void draw(Canvas& canvas) override;
};

class Registry;

void register_sprite_renderer(Registry& registry);
void register_line_renderer(Registry& registry);
void register_text_mesh(Registry& registry);

}  // namespace brimwell
