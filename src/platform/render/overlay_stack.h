// Several screen overlays as one, in the order added: all that are shown are drawn, the last
// added on top; presses and the back key go to the topmost layer that takes input.
#pragma once

#include <vector>

#include "platform/render/screen_overlay.h"

namespace brimwell {

class OverlayStack : public ScreenOverlay {
  public:
    // The caller keeps `layer` alive while the stack holds it.
    void add(ScreenOverlay* layer) { layers_.push_back(layer); }

    bool shown() const override {
        for (const ScreenOverlay* l : layers_)
            if (l->shown()) return true;
        return false;
    }
    bool takes_input() const override { return top_taking_input() != nullptr; }
    void draw(Canvas& canvas) override {
        for (ScreenOverlay* l : layers_)
            if (l->shown()) l->draw(canvas);
    }
    void click(Vec2 at) override {
        if (ScreenOverlay* l = top_taking_input()) l->click(at);
    }
    void back() override {
        if (ScreenOverlay* l = top_taking_input()) l->back();
    }

  private:
    ScreenOverlay* top_taking_input() const {
        for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
            if ((*it)->takes_input()) return *it;
        return nullptr;
    }
    std::vector<ScreenOverlay*> layers_;
};

}  // namespace brimwell
