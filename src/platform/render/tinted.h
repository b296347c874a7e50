// Anything drawn with a colour that animations and scripts can change: sprite renderers,
// text meshes, line renderers and the UI's widgets.
#pragma once

#include "platform/engine/math.h"

namespace brimwell {

class Tinted {
  public:
    virtual ~Tinted() = default;
    virtual Color color() const = 0;
    virtual void set_color(Color c) = 0;
};

}  // namespace brimwell
