// The second emitter and its grains. After the same opening as the sugar emitter (the
// tutorial on level 1, the pipe's "cup_fall", a 2-second wait) it makes one grain every
// `m_makeTime` seconds of game time at a random x of the band between two markers, for the
// rest of the scene, whatever the session flags say; only a paused game clock holds it. It
// also shows the level caption. Its grains carry a colour that the changers for them set.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"

namespace brimwell {

class TextMesh;

class SugarMaker : public Component {
  public:
    // The scene objects "pipe" and "tutorial-Panel", found at start.
    Handle<GameObject> pipe;
    Handle<GameObject> tutorial_Panel;
    // Seconds of game time between two grains.
    float m_makeTime = 0.08f;
    // The grain template.
    TemplateRef m_sugar;
    // The left and right ends of the band where grains are made.
    Handle<GameObject> m_left, m_right;
    // The level caption, and the level number it shows ("Level7"); 0 shows none.
    Handle<TextMesh> m_text;
    std::int32_t m_level = 0;

    // The tutorial panel's OK button.
    void ok_btn();
    Routine play_anim();
    Routine wait_sugar_fall();
    Routine make();

  protected:
    void start() override;
};

// A grain of the second emitter: its colour and its life.
class Sugar : public Component {
  public:
    // Seconds after the grain's start at which it is destroyed.
    float m_dead = 30;
    Color m_color{1, 1, 1, 1};

    // Stores the colour and tints the grain's material with it.
    void changeColor(Color c);
    Color getColor() const { return m_color; }

  protected:
    void start() override;
};

void register_sugar_maker(Registry& registry);

}  // namespace brimwell
