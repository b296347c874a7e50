// World-space buttons: objects of the world (not of the UI) with a collider that act as buttons
// when the object itself is pressed. They load a scene by name and touch no progress: they set
// neither the mode number nor a current-level number. The free-play map "menu" is built from
// them; FreePlayMap is that scene's own script.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class Registry;
class TextMesh;

// Loads the scene "menu".
class PlayButton : public Component {
  protected:
    void on_mouse_down() override;
};

// Loads the scene "menu".
class MenuButton : public Component {
  protected:
    void on_mouse_down() override;
};

// Stands for one level: shows "Lv" and its level at start and, when pressed, loads the scene
// its text names at that moment. A scene the game does not have is a log line, nothing more.
class LevelSelectButton : public Component {
  public:
    Handle<TextMesh> m_text;
    std::int32_t m_level = 0;

  protected:
    void start() override;
    void on_mouse_down() override;
};

// The free-play map's own script. Levels started from the map play with no mode chosen, so
// their end unlocks nothing and raises no current-level number: the map clears the mode number
// when it opens (a mode chosen in the menu before must not be credited with a level it did not
// play), and the four current-level numbers too (level 1 of mode 1 left in `level::level_`
// would make any level wait for the first level's tutorial, which only level 1 has; the level
// pages set the numbers again when a level is chosen). The back key, and the map's home sign
// (`HomeButton`), go back to "home".
class FreePlayMap : public Component {
  protected:
    void start() override;
    void update() override;
};

// Loads the scene "home"; the way back from the free-play map.
class HomeButton : public Component {
  protected:
    void on_mouse_down() override;
};

void register_world_buttons(Registry& registry);

}  // namespace brimwell
