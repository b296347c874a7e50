/*
 * Edits the player's options through a copy: each control changes one value, hands the copy to
 * `player_options::change` and redraws all the labels from the current options, while the sound
 * and volume controls also pass both values to the audio. `start` records the panel in
 * `instance_`, which is how the static `close_on_back` reaches it. Opening and closing swap the
 * panel with the home panel.
 */
#include "menu/settings_panel.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/settings/player_options.h"
#include "platform/ui/label.h"

namespace brimwell {

SettingsPanel* SettingsPanel::instance_ = nullptr;

void SettingsPanel::start() {
    instance_ = this;
    if (GameObject* panel = m_panel.get()) panel->set_active(false);
    show_choices();
}

void SettingsPanel::on_destroy() {
    // If another panel has started before this one is destroyed, `instance_` already points to
    // that one and must be kept.
    if (instance_ == this) instance_ = nullptr;
}

bool SettingsPanel::shown() const {
    const GameObject* panel = m_panel.get();
    return panel != nullptr && panel->active_self();
}

void SettingsPanel::settings_open() {
    // The labels are redrawn before the panel appears, so it opens with the current options even
    // if they changed since `start`.
    show_choices();
    if (GameObject* home = m_home_panel.get()) home->set_active(false);
    if (GameObject* panel = m_panel.get()) panel->set_active(true);
}

void SettingsPanel::settings_close() {
    // Closing a hidden panel must not bring the home panel up over another page. Past this check
    // `m_panel` is known to resolve, so the next line uses it untested.
    if (!shown()) return;
    m_panel->set_active(false);
    if (GameObject* home = m_home_panel.get()) home->set_active(true);
}

bool SettingsPanel::close_on_back() {
    if (instance_ == nullptr || !instance_->shown()) return false;
    instance_->settings_close();
    return true;
}

void SettingsPanel::toggle_sound() {
    PlayerOptions o = player_options::current();
    o.sound = !o.sound;
    player_options::change(o);
    // The volume goes along unchanged, so turning the sound off and on again keeps the chosen
    // level.
    audio::apply(o.sound, o.volume);
    show_choices();
}

void SettingsPanel::volume_up() {
    change_volume(kVolumeStep);
}
void SettingsPanel::volume_down() {
    change_volume(-kVolumeStep);
}

void SettingsPanel::change_volume(int step) {
    PlayerOptions o = player_options::current();
    // Steps stop at the ends of the range: from 95 a step up gives 105, kept as 100, and from 0 a
    // step down stays at 0.
    o.volume = std::clamp(o.volume + step, 0, 100);
    player_options::change(o);
    audio::apply(o.sound, o.volume);
    show_choices();
}

void SettingsPanel::toggle_symbols() {
    PlayerOptions o = player_options::current();
    o.symbols = !o.symbols;
    player_options::change(o);
    show_choices();
}

void SettingsPanel::show_choices() {
    const PlayerOptions& o = player_options::current();
    if (UiLabel* l = m_sound_label.get()) l->set_text(o.sound ? "On" : "Off");
    if (UiLabel* l = m_volume_label.get()) l->set_text(std::to_string(o.volume) + "%");
    if (UiLabel* l = m_symbols_label.get()) l->set_text(o.symbols ? "On" : "Off");
}

void register_settings_panel(Registry& r) {
    r.add<SettingsPanel>("SettingsPanel")
        .field("m_panel", &SettingsPanel::m_panel)
        .field("m_home_panel", &SettingsPanel::m_home_panel)
        .field("m_sound_label", &SettingsPanel::m_sound_label, "UiLabel")
        .field("m_volume_label", &SettingsPanel::m_volume_label, "UiLabel")
        .field("m_symbols_label", &SettingsPanel::m_symbols_label, "UiLabel")
        .op("settings_open", &SettingsPanel::settings_open)
        .op("settings_close", &SettingsPanel::settings_close)
        .op("toggle_sound", &SettingsPanel::toggle_sound)
        .op("volume_up", &SettingsPanel::volume_up)
        .op("volume_down", &SettingsPanel::volume_down)
        .op("toggle_symbols", &SettingsPanel::toggle_symbols);
}

}  // namespace brimwell
