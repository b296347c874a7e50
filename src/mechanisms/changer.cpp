#include "mechanisms/changer.h"

#include "level/grain_picture.h"
#include "level/sugar_emitter.h"
#include "level/sugar_maker.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/render/renderers.h"

namespace brimwell {
void Changer::on_trigger_enter(GameObject& other) {
    if (auto* grain = other.get_component<Sugar>()) grain->changeColor(m_color);
}

void Changer_black::on_trigger_enter(GameObject& other) {
    auto* grain = other.get_component<edit_dynamic_particle>();
    if (grain == nullptr) return;
    // The stored colour first, then the material: the tint goes to the material that the
    // second step replaces, so the player sees `red_material` while the cups see `m_color`.
    grain->changeColor(m_color);
    // Without a material of its own the changer leaves the tinted grain as it is, rather
    // than showing it plain white.
    if (red_material.empty()) return;
    if (Renderer* r = grain_renderer(other, grain->current_image.get())) {
        r->set_material(red_material);
    }
}

void register_changers(Registry& r) {
    r.add<Changer>("Changer").field("m_color", &Changer::m_color);
    r.add<Changer_black>("Changer_black")
        .field("m_color", &Changer_black::m_color)
        .field("red_material", &Changer_black::red_material);
}

}  // namespace brimwell
