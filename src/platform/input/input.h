// Input of the frame, as scripts read it: the back key (Escape on a desktop, the Android back
// key on a phone). A key reported between frames counts in the next frame only.
#pragma once

#include "platform/engine/system.h"

namespace brimwell {

class Input : public EngineSystem {
  public:
    // The back key went down in this frame.
    bool back_pressed() const { return back_this_frame_; }

    // The platform (or the scenario runner) reports a press of the back key.
    void press_back() { back_queued_ = true; }

    void begin_frame(Engine&) override {
        back_this_frame_ = back_queued_;
        back_queued_ = false;
    }

  private:
    bool back_queued_ = false;
    bool back_this_frame_ = false;
};

}  // namespace brimwell
