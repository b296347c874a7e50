// A component that draws itself: sprite renderers, line renderers, text meshes and the UI's
// widgets. The render system asks every active drawable of the scene to draw once per camera
// that sees it, in the order of their draw keys.
#pragma once

#include <cstdint>

#include "platform/render/canvas.h"

namespace brimwell {

// Drawing order: lower `layer` first (the UI uses panel depths here), then farther `z` first
// (world z grows away from the camera), then lower `order`, then the order of the scene.
struct DrawKey {
    std::int32_t layer = 0;
    float z = 0;
    std::int32_t order = 0;
};

class Drawable {
  public:
    virtual ~Drawable() = default;
    virtual void draw(Canvas& canvas) = 0;
    virtual DrawKey draw_key() const = 0;
};

}  // namespace brimwell
