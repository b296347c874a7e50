#include "mechanisms/colour_symbol.h"

#include <optional>

#include "level/cup.h"
#include "mechanisms/changer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/render/renderers.h"
#include "platform/render/sprite_catalogue.h"
#include "platform/settings/player_options.h"

namespace brimwell {
namespace {

// The colour that decides play on the piece this symbol marks.
std::optional<Color> piece_colour(const GameObject* piece) {
    if (piece == nullptr) return std::nullopt;
    if (const auto* cup = piece->get_component<Cup>()) return cup->m_color;
    if (const auto* c = piece->get_component<Changer_black>()) return c->m_color;
    if (const auto* c = piece->get_component<Changer>()) return c->m_color;
    return std::nullopt;
}

}  // namespace

void ColourSymbol::update() {
    auto* picture = game_object().get_component<SpriteRenderer>();
    if (picture == nullptr) return;
    if (!resolved_) {
        resolved_ = true;
        RenderSystem* render = engine().system<RenderSystem>();
        const auto colour = piece_colour(game_object().parent());
        if (render != nullptr && colour) {
            if (const PlayColour* pc = render->catalogue().play_colour(*colour))
                symbol_ = pc->symbol;
        }
    }
    picture->sprite = player_options::current().symbols ? symbol_ : std::string();
}

void register_colour_symbol(Registry& r) {
    r.add<ColourSymbol>("ColourSymbol");
}

}  // namespace brimwell
