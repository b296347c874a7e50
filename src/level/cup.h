// A cup: the goal of a level. It needs a number of grains of its own colour, shows how many
// are still missing, swallows each matching grain that falls into its trigger area, and counts
// itself out of the session's open cups when it is full.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace brimwell {

class SpriteRenderer;
class TextMesh;

class Cup : public Component {
  public:
    // Grains still needed; never below 0.
    std::int32_t m_need = 100;
    Handle<TextMesh> m_text;
    // The colour of the grains the cup accepts.
    Color m_color{1, 1, 1, 1};
    Handle<SpriteRenderer> m_cup;
    bool m_complete = false;

  protected:
    void start() override;
    void on_trigger_enter(GameObject& other) override;

  private:
    void show_need();
};

class Registry;

void register_cup(Registry& registry);

}  // namespace brimwell
