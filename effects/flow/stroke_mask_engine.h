#pragma once

#include <optional>

#include "effects/flow/warp_grid.h"

namespace tervyn {

// Where the content of a map pixel comes from, in 65536ths of the picture's width and height.
struct MapEntry {
    uint16_t u = 0;
    uint16_t v = 0;
};

// Turns strokes drawn over a picture into a displacement map. Each stroke smudges the region that most of it lies in.
class StrokeMaskEngine {
public:
    struct Brush {
        double radius = 0;  // in source pixels
        double hardness = 0;
        double strength = 0;
        double spacing = 0;  // the length of a step, as a part of the radius
    };

    // Sizes the engine for a source. False for an empty size and for a second call.
    bool setup(int width, int height);
    int mapWidth() const { return map_.x; }
    int mapHeight() const { return map_.y; }

    // Points are source pixels. Gives the stroke's index, or -1 for a negative radius, hardness or spacing.
    int beginStroke(GridPoint start, Brush brush);
    // Continues the last stroke.
    void appendPoint(GridPoint point);
    void addBoundaryLine(Polyline line);

    // A mask value of 255 holds a pixel in place and 0 lets it flow. Nothing unless the mask has the map's size.
    std::optional<Plane<MapEntry>> renderMap(const Plane<uint8_t>& holdMask);

private:
    struct Stroke {
        Brush brush;
        Polyline points;
    };

    WarpGrid compute() const;
    std::vector<GridPosition> stepsOf(const Stroke& stroke) const;
    MapEntry entryAt(GridPoint pixel, const Plane<uint8_t>& holdMask) const;

    std::vector<Stroke> strokes_;
    std::vector<Polyline> boundaryLines_;
    GridPoint map_;
    GridPoint grid_;
    float gridScale_ = 0;
    std::optional<WarpGrid> warp_;  // empty while out of date
};

}  // namespace tervyn
