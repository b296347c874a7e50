// The home menu controller. Level scenes read its mode number: which of the four play modes
// the player chose.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace brimwell {

class home : public Component {
  public:
    // 0 none chosen (reset at every home-scene start), 1 and 2 the free-form modes, 3 the
    // timed mode, 4 the sugar-limited mode.
    static inline std::int32_t mode_no = 0;
};

}  // namespace brimwell
