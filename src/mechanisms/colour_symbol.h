// The symbol that marks a play colour on a cup or a colour changer (circle, triangle, square,
// diamond or star), so that a player who cannot tell the colours apart still tells the
// pieces apart. It sits on a picture-only child of the piece, reads the colour of the piece's
// cup or changer, and shows the catalogue's symbol for it while the player keeps colour
// symbols on; a white cup, or a colour outside the five, shows none.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class SpriteRenderer;

class ColourSymbol : public Component {
  public:
    // The symbol sprite chosen for the piece's colour ("" when it has none).
    const std::string& symbol() const { return symbol_; }

  protected:
    void update() override;

  private:
    bool resolved_ = false;  // the picture and the symbol found, at the first frame
    Handle<SpriteRenderer> picture_;
    std::string symbol_;
};

void register_colour_symbol(class Registry& registry);

}  // namespace brimwell
