#pragma once

#include <vector>

#include "render/base/path.h"

namespace tervyn {

// Finds points on one contour by the distance travelled along it.
class ContourMeasure {
public:
    struct Sample {
        Vec2 position;
        Vec2 tangent;  // unit length
    };

    // A measure for each contour that has a length, in order; none for a path that is not finite. The precision
    // follows the path's size, so a unit-sized curve is measured as well as one of many pixels.
    static std::vector<ContourMeasure> measure(const Path& path, bool forceClosed = false);

    // Finite and above zero.
    float length() const { return static_cast<float>(steps_.back().distance); }

    // Distances beyond either end give that end; NaN gives the start.
    Sample sampleAt(float distance) const;
    Vec2 positionAt(float distance) const { return sampleAt(distance).position; }

private:
    // A chord of one segment. Distances ascend strictly.
    struct Step {
        double distance;  // from the contour's start to the chord's end
        size_t segment;
        float startT;
        float endT;
    };

    ContourMeasure(PathContour contour, float tolerance);

    PathContour contour_;
    std::vector<Step> steps_;
};

}  // namespace tervyn
