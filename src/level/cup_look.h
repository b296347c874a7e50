// How a cup shows its progress, drawn only: the sugar inside rises with the share of its need
// counted, and a full cup gives a short sparkle and a small bounce of its picture. It changes
// sizes and tints of renderers and the places of its picture-only children, never a collider,
// and reads the cup without changing it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class Cup;
class SpriteRenderer;

class CupLook : public Component {
  public:
    Handle<SpriteRenderer> m_fill;     // the sugar inside, sized by the share counted
    Handle<SpriteRenderer> m_sparkle;  // the burst over a cup that just became full
    float fill_width = 2.5f;
    float fill_bottom = -1.85f;  // where the sugar lies when the first grain is counted
    float fill_height = 3.7f;    // how high a full cup's sugar stands

    static constexpr float kBounceSeconds = 0.45f;
    static constexpr float kSparkleSeconds = 0.9f;

    // The share of the first need counted, 0..1, as the fill shows it now (it eases there).
    float shown_share() const { return shown_share_; }
    // How much bigger the cup's picture is drawn now (1 outside a bounce).
    float bounce() const { return bounce_; }

  protected:
    void update() override;

  private:
    void show_fill(const Cup& cup, float dt);
    void celebrate(float since_full);

    // The cup and its picture on this object, found at the first frame.
    bool found_ = false;
    Handle<Cup> cup_;
    Handle<SpriteRenderer> picture_;
    int first_need_ = -1;
    float shown_share_ = 0;
    float bounce_ = 1;
    double full_at_ = -1;
};

class Registry;

void register_cup_look(Registry& registry);

}  // namespace brimwell
