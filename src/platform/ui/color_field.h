// The "color" field of a widget type for the data files, read and set through the widget, which
// keeps it within 0..1.
#pragma once

#include "platform/engine/registry.h"

namespace brimwell {

template <class C>
void color_field(TypeBuilder<C>& b) {
    b.template accessor<Color>(
        "color", [](const C& w) { return w.color(); }, [](C& w, Color c) { w.set_color(c); });
}

}  // namespace brimwell
