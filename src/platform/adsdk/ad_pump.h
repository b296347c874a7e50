// The engine system that hands the ad networks their turn at the start of every frame, so that
// their answers reach the game on the main thread, between frames' updates.
#pragma once

#include "platform/adsdk/ad_platform.h"
#include "platform/engine/engine.h"
#include "platform/engine/system.h"

namespace brimwell::adsdk {

class AdPump : public EngineSystem {
  public:
    void begin_frame(Engine& engine) override {
        current().poll(engine.clock().unscaled_delta_time);
    }
};

}  // namespace brimwell::adsdk
