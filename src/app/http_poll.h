// The frame's turn of the HTTP client: every transfer is moved on at the start of each frame,
// before any script updates, so a script waiting on a request sees it done in the frame after
// it completed. Windowed and headless runs alike, since both run the engine's frame.
#pragma once

#include "platform/engine/system.h"

namespace brimwell {

class HttpPoll : public EngineSystem {
  public:
    void begin_frame(Engine&) override;
};

}  // namespace brimwell
