/*
 * Reads and writes switches as registry text. Only the exact text "true" reads as true, so an
 * unknown name and any other text both give false, while a failed write is logged and not raised
 * to the caller.
 */
#include "menu/app_prompt_flags.h"

#include <string>

#include "platform/engine/registry.h"
#include "platform/log/log.h"

namespace brimwell::app_prompt {

bool get(const Registry& registry, std::string_view name) {
    const ValueInfo* v = registry.find_value(name);
    return v != nullptr && v->get() == "true";
}

void set(const Registry& registry, std::string_view name, bool value) {
    const ValueInfo* v = registry.find_value(name);
    if (v == nullptr || !v->set(value ? "true" : "false")) {
        log::write("Error the app controller's switch " + std::string(name) +
                   " is not known; the exit prompt cannot follow the menu");
    }
}

}  // namespace brimwell::app_prompt
