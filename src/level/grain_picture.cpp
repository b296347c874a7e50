/*
 * Settles on one renderer for a grain, searching its children only when neither the grain nor its
 * picture has one.
 */
#include "level/grain_picture.h"

#include "platform/engine/game_object.h"
#include "platform/render/renderers.h"

namespace brimwell {
namespace {

Renderer* first_beneath(GameObject& object) {
    for (const auto& child : object.children()) {
        // A child comes before its own children, and its whole subtree before the next sibling.
        if (auto* r = child->get_component<Renderer>()) return r;
        if (Renderer* r = first_beneath(*child)) return r;
    }
    return nullptr;
}

}  // namespace

Renderer* grain_renderer(GameObject& grain, GameObject* picture) {
    if (auto* r = grain.get_component<Renderer>()) return r;
    if (picture != nullptr) {
        if (auto* r = picture->get_component<Renderer>()) return r;
    }
    return first_beneath(grain);
}

}  // namespace brimwell
