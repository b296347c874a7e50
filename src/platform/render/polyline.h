// Turns a drawn line into triangles: a strip along its points with mitred bends, round joins
// where a bend is too sharp for a mitre, and round caps at both ends. Works in screen pixels.
// Internal to the render module. Cost: linear in the points; about two triangles per point.
#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace brimwell {

struct LineMesh {
    std::vector<Vec2> positions;
    // Across the line: 0 on an edge, 0.5 on its middle (1 on the other edge). A texture whose
    // alpha falls off towards 0 and 1 gives the edges their smoothing.
    std::vector<float> across;
    std::vector<int> indices;  // triangles
    void clear() { positions.clear(), across.clear(), indices.clear(); }
};

// Appends the triangles of a line `width` pixels wide through `points` to `out`. Points closer
// than a fraction of the width to the one before are skipped (a held pointer adds many), and so
// are points on a straight run (within a quarter of a pixel); a line of one point is a round dot.
// Lines thinner than a pixel are drawn a pixel wide.
void tessellate_line(const std::vector<Vec2>& points, float width, LineMesh& out);

}  // namespace brimwell
