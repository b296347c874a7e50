/*
 * Works out the symbol of the parent piece once, in the first update, then keeps the picture in
 * step with the player's option every frame. The colour comes from the piece's cup or changer, and
 * the render system's catalogue turns it into a sprite name.
 */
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
    // The first component found decides, with a cup ahead of either changer.
    if (piece == nullptr) return std::nullopt;
    if (const auto* cup = piece->get_component<Cup>()) return cup->m_color;
    if (const auto* c = piece->get_component<Changer_black>()) return c->m_color;
    if (const auto* c = piece->get_component<Changer>()) return c->m_color;
    return std::nullopt;
}

}  // namespace

void ColourSymbol::update() {
    if (!resolved_) {
        // Set before the lookup, so it runs only once: a later change of the piece's colour does
        // not change the symbol.
        resolved_ = true;
        picture_ = game_object().get_handle<SpriteRenderer>();
        RenderSystem* render = engine().system<RenderSystem>();
        const auto colour = piece_colour(game_object().parent());
        if (render != nullptr && colour) {
            if (const PlayColour* pc = render->catalogue().play_colour(*colour))
                symbol_ = pc->symbol;
        }
    }
    SpriteRenderer* picture = picture_.get();
    if (picture == nullptr) return;
    // The player may turn the symbols on or off at any frame.
    const bool shown = player_options::current().symbols;
    // Compared first, so the sprite is assigned only when the option or symbol calls for a
    // different one.
    if (picture->sprite != (shown ? symbol_ : std::string_view())) {
        picture->sprite = shown ? symbol_ : std::string();
    }
}

void register_colour_symbol(Registry& r) {
    r.add<ColourSymbol>("ColourSymbol");
}

}  // namespace brimwell
