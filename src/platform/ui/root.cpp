/*
 * Derives one uniform scale from the virtual height and writes it to the transform only when it
 * differs.
 */
#include "platform/ui/root.h"

#include "platform/engine/registry.h"
#include "platform/engine/transform.h"

namespace brimwell {

float UiRoot::scale() const {
    // 480 gives about 0.00417; the test also prevents division by zero.
    return 2.0f / static_cast<float>(manual_height > 0 ? manual_height : 480);
}

void UiRoot::apply() {
    const float s = scale();
    if (transform().local_scale() != Vec3{s, s, s}) transform().set_local_scale({s, s, s});
}

void register_ui_root(Registry& registry) {
    registry.add<UiRoot>("UiRoot").field("manual_height", &UiRoot::manual_height);
}

}  // namespace brimwell
