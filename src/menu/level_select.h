// The level buttons of the four modes' level pages. Each mode has its own current-level
// number, counted from 1 within the mode and 0 until a level is chosen; level scenes read it
// and raise it when play moves on to the next level.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace brimwell {

// Mode 1.
class level : public Component {
  public:
    static inline std::int32_t level_ = 0;
};

// Mode 2.
class level1 : public Component {
  public:
    static inline std::int32_t level1_ = 0;
};

// Mode 3, the timed mode.
class level2 : public Component {
  public:
    static inline std::int32_t level2_ = 0;
};

// Mode 4, the sugar-limited mode.
class level3 : public Component {
  public:
    static inline std::int32_t level3_ = 0;
};

}  // namespace brimwell
