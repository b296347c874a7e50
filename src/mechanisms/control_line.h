// The control piece of a moving line: it watches for the player's touch (on a desktop, the
// left mouse button going down) and, when a collider lies under it, sets the switch `move`
// that sets the level's moving line off.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace brimwell {

class Registry;

// The kind of device the program runs on, which decides where the touch comes from.
enum class RunPlatform : std::int32_t { Android, IPhone, Desktop };

// The platform this program was built for.
RunPlatform running_platform();

class control_line : public Component {
  public:
    // The player has touched the level: one switch for the whole program. It is cleared when
    // a level scene with a moving line starts, so that a line never starts out moving.
    static inline bool move = false;

    // Read once, when the piece is made.
    RunPlatform platform = running_platform();

    // Sets `move` when a collider lies under the screen position `pos` (pixels, x right, y
    // down; z unused), and logs the switch and the touched object's name.
    void checkTouch(Vec3 pos);

  protected:
    void awake() override;
    void update() override;
};

void register_control_line(Registry& registry);

}  // namespace brimwell
