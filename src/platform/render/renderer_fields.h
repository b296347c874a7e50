// The fields every renderer type shares for the data files: "color", "material",
// "sorting_order" and "layer", read and set on the Renderer base.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/registry.h"

namespace brimwell {

template <class C>
void renderer_fields(TypeBuilder<C>& b) {
    // Members of the shared base need their type named to become members of C.
    b.template field<Color>("color", &C::tint)
        .template field<std::string>("material", &C::material_name)
        .template field<std::int32_t>("sorting_order", &C::sorting_order)
        .template field<std::int32_t>("layer", &C::layer);
}

}  // namespace brimwell
