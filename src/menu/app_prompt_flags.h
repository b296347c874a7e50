// The app controller's two switches that the home menu shares with it: `is_show_prompt` (the
// exit prompt is wanted) and `is_active_menu` (the exit prompt was closed and the menu is to come
// back). They are reached by their class-wide names in the registry, "quillmark_engine.
// is_show_prompt" and "quillmark_engine.is_active_menu", so the menu needs nothing of the app
// shell's code. While the app controller has not registered them they read false, and setting
// them writes one log line.
#pragma once

#include <string_view>

namespace brimwell {

class Registry;

namespace app_prompt {

inline constexpr std::string_view kShowPrompt = "quillmark_engine.is_show_prompt";
inline constexpr std::string_view kActiveMenu = "quillmark_engine.is_active_menu";

bool get(const Registry& registry, std::string_view name);
void set(const Registry& registry, std::string_view name, bool value);

}  // namespace app_prompt
}  // namespace brimwell
