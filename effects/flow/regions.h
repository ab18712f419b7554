// Splitting the warp grid of a flow into regions along its boundary lines.
#pragma once

#include <cstdint>

#include "effects/retouch/plane.h"

namespace tervyn {

using Polyline = std::vector<GridPoint>;

struct FlowRegions {
    static constexpr uint8_t kUnlabelled = 254;
    static constexpr uint8_t kBoundary = 255;

    Plane<uint8_t> labels;
    int count = 0;
};

// The lines are in grid cells and may leave the grid. Each is continued at both ends to the border, or to the first
// line that it meets.
FlowRegions segmentGrid(int width, int height, const std::vector<Polyline>& lines);

}  // namespace tervyn
