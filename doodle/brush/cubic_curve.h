#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "render/base/geometry.h"

namespace tervyn {

// A response curve: the natural cubic spline through control points in the unit square. The spline
// and its sampled table are cached on first use, so one object must not be shared between threads.
class CubicCurve {
public:
    CubicCurve() = default;
    static CubicCurve fromPoints(std::vector<Vec2> points);

    // Takes the points of a text such as "0,0;1,1;", in text order. Throws std::invalid_argument or
    // std::out_of_range for a bad number and then leaves the curve as it was.
    void fromString(std::string_view text);

    // In [0, 1]. A curve whose x does not strictly ascend is flat at its first point's height.
    float value(float x) const;
    // `count` evenly spaced values; valid until the next call on this curve.
    const std::vector<float>& floatTransfer(size_t count) const;
    // Reads a transfer table at x in [0, 1]; the result carries the sign of x.
    static float interpolateLinear(float x, std::span<const float> table);

private:
    // y(t) = y0 + slope t + curvature t^2 / 2 + jerk t^3 / 6, from the interval's first point.
    struct Interval {
        float slope;
        float curvature;
        float jerk;
    };

    void setPoints(std::vector<Vec2> points);
    void buildSpline() const;

    std::vector<Vec2> points_{{0, 0}, {1, 1}};
    mutable std::vector<Interval> intervals_;
    mutable std::vector<float> transfer_;
};

}  // namespace tervyn
