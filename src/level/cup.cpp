/*
 * Counts a cup as open when it starts and as closed when its last needed grain arrives, through a
 * counter shared by all cups. Each accepted grain is destroyed, lowers the need and refreshes the
 * displayed number.
 */
#include "level/cup.h"

#include "level/cup_manager.h"
#include "level/grain_color.h"
#include "level/sugar_emitter.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/render/renderers.h"

namespace brimwell {

void Cup::start() {
    ++cup_manager::cupCount;
    show_need();
    const Vec3 p = transform().local_position();
    transform().set_local_position({-0.5f, 2, p.z});
}

void Cup::show_need() {
    m_text->text = std::to_string(m_need);
}

void Cup::on_trigger_enter(GameObject& other) {
    // Grains still falling in after completion stay untouched, and the shared count drops only
    // once per cup.
    if (m_complete) return;
    auto* grain = other.get_component<edit_dynamic_particle>();
    if (grain == nullptr) return;
    if (!same_color(grain->m_color, m_color)) return;
    engine().destroy(other);
    --m_need;
    if (m_need <= 0) {
        // A need that began at 0 would otherwise show -1.
        m_need = 0;
        m_complete = true;
        --cup_manager::cupCount;
        audio::play(Sound::Chime);
    } else {
        audio::play(Sound::Tick);
    }
    show_need();
}

void register_cup(Registry& r) {
    r.add<Cup>("Cup")
        .field("m_need", &Cup::m_need)
        .field("m_text", &Cup::m_text, "TextMesh")
        .field("m_color", &Cup::m_color)
        .field("m_cup", &Cup::m_cup, "SpriteRenderer")
        .field("m_complete", &Cup::m_complete);
}

}  // namespace brimwell
