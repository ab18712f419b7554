#pragma once

#include "effects/flow/regions.h"

namespace tervyn {

struct GridPosition {
    float x = 0;
    float y = 0;
};

struct SmudgeBrush {
    double radius;    // in cells
    double hardness;  // the part of the radius that has the full effect
    double strength;  // the push of a step, as a part of its length
};

// For each cell of a grid, the position that its content comes from.
class WarpGrid {
public:
    // Every cell holds its own position.
    WarpGrid(int width, int height);

    GridPosition operator[](GridPoint cell) const { return sources_[cell]; }
    GridPosition sample(float x, float y) const;

    // Drags the content under a brush at `centre` along by `move`. Gives the number of cells that it looked at.
    size_t smudge(GridPosition centre, GridPosition move, const SmudgeBrush& brush);

    // Takes over the cells of one region from `warped`, shortened so that nothing flows across the region's edge.
    void mergeRegion(const WarpGrid& warped, const FlowRegions& regions, uint8_t label);

private:
    Plane<GridPosition> sources_;
    std::vector<GridPosition> scratch_;
};

}  // namespace tervyn
