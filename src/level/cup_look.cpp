#include "level/cup_look.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "level/cup.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/transform.h"
#include "platform/render/renderers.h"
#include "platform/render/sprite_catalogue.h"

namespace brimwell {

void CupLook::update() {
    if (!found_) {
        found_ = true;
        cup_ = game_object().get_handle<Cup>();
        picture_ = game_object().get_handle<SpriteRenderer>();
    }
    const Cup* cup = cup_.get();
    if (cup == nullptr) return;
    // The cup has set its need by its first frame; the share counts from there.
    if (first_need_ < 0) first_need_ = cup->m_need;
    const float dt = engine().clock().delta_time;
    show_fill(*cup, dt);
    const double now = engine().clock().time;
    if (cup->m_complete && full_at_ < 0) full_at_ = now;
    celebrate(full_at_ < 0 ? -1 : static_cast<float>(now - full_at_));
}

void CupLook::show_fill(const Cup& cup, float dt) {
    float share = 0;
    if (cup.m_complete)
        share = 1;
    else if (first_need_ > 0)
        share = std::clamp(1 - static_cast<float>(cup.m_need) / static_cast<float>(first_need_),
                           0.0f, 1.0f);
    // Eases toward the share, so that the sugar settles instead of jumping grain by grain.
    shown_share_ += (share - shown_share_) * std::min(1.0f, dt * 10);
    if (std::abs(share - shown_share_) < 0.002f) shown_share_ = share;
    SpriteRenderer* fill = m_fill.get();
    if (fill == nullptr) return;
    const float h = shown_share_ * fill_height;
    fill->size = {fill_width, h};
    // The sugar takes a light shade of the cup's colour as drawn (white cups hold white
    // sugar), so that it stands out against the cup's own colour.
    Color c = cup.m_color;
    if (RenderSystem* render = engine().system<RenderSystem>()) c = render->catalogue().shown(c);
    auto light = [](float v) { return 0.45f * v + 0.55f; };
    fill->tint = {light(c.r), light(c.g), light(c.b), h > 0.01f ? 0.95f : 0.0f};
    // Moved only when it rises: a placement that changes counts as a move for everything
    // following the object.
    Transform& t = fill->transform();
    const Vec3 p = t.local_position();
    if (p.y != fill_bottom + h / 2) t.set_local_position({p.x, fill_bottom + h / 2, p.z});
}

void CupLook::celebrate(float since_full) {
    constexpr float pi = std::numbers::pi_v<float>;
    bounce_ = 1;
    if (since_full >= 0 && since_full < kBounceSeconds) {
        const float u = since_full / kBounceSeconds;
        bounce_ = 1 + 0.12f * std::sin(pi * 2 * u) * (1 - u);
    }
    // The picture bounces by its drawn size only; the cup's colliders stay where they are.
    if (SpriteRenderer* picture = picture_.get()) {
        if (bounce_ == 1) {
            picture->size = {0, 0};
        } else if (RenderSystem* render = engine().system<RenderSystem>()) {
            const Vec2 own = render->sprite_size(picture->sprite);
            picture->size = {own.x * bounce_, own.y * bounce_};
        }
    }
    SpriteRenderer* sparkle = m_sparkle.get();
    if (sparkle == nullptr) return;
    if (since_full < 0 || since_full >= kSparkleSeconds) {
        sparkle->tint.a = 0;
        return;
    }
    const float u = since_full / kSparkleSeconds;
    const float s = 1.5f + 3.5f * std::sqrt(u);
    sparkle->size = {s, s};
    sparkle->tint.a = 1 - u * u;
    sparkle->transform().set_local_euler_angles({0, 0, 90 * u});
}

void register_cup_look(Registry& r) {
    r.add<CupLook>("CupLook")
        .field("m_fill", &CupLook::m_fill, "SpriteRenderer")
        .field("m_sparkle", &CupLook::m_sparkle, "SpriteRenderer")
        .field("fill_width", &CupLook::fill_width)
        .field("fill_bottom", &CupLook::fill_bottom)
        .field("fill_height", &CupLook::fill_height);
}

}  // namespace brimwell
