// The settings panel of the home menu: sound on or off, the effects' volume and the colour
// symbols on or off. It opens from the main panel in the main panel's place, and the back key
// (through the home controller) or its close button puts the main panel back. Each choice is
// written at once to the player's options file beside the saves and put in force.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class GameObject;
class UiLabel;

class SettingsPanel : public Component {
  public:
    Handle<GameObject> m_panel;  // "settings_panel", hidden at start
    Handle<GameObject> m_home_panel;
    Handle<UiLabel> m_sound_label;
    Handle<UiLabel> m_volume_label;
    Handle<UiLabel> m_symbols_label;

    static constexpr int kVolumeStep = 10;

    void settings_open();
    void settings_close();
    void toggle_sound();
    void volume_up();
    void volume_down();
    void toggle_symbols();

    // The back key while the panel is shown: closes it and says so, so that the home
    // controller does nothing else with that press. False when no panel is shown.
    static bool close_on_back();

  protected:
    void start() override;
    void on_destroy() override;

  private:
    bool shown() const;
    void show_choices();
    void change_volume(int step);

    static SettingsPanel* instance_;
};

void register_settings_panel(class Registry& registry);

}  // namespace brimwell
