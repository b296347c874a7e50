// Grain colours compare with a tolerance: two colours are equal when the sum of the squares
// of their component differences is below 1e-10.
#pragma once

#include "platform/engine/math.h"

namespace brimwell {

inline bool same_color(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace brimwell
