/*
 * Passes one registry to both shell components' registration functions, the controller's first.
 */
#include "shell/register.h"

#include "shell/quillmark_engine.h"
#include "shell/rate_us_feedback.h"

namespace brimwell {

void register_shell_components(Registry& registry) {
    register_quillmark_engine(registry);
    register_rate_us_feedback(registry);
}

}  // namespace brimwell
