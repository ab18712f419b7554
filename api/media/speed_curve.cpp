/*
 * Turns a few speed points from the host into a dense curve and computes how long the media plays
 * along it. Controls first become key points with a minimum distance, then spans between different
 * speeds are filled with eased steps, while a constant span needs only its start. The playing time
 * is summed over the finished points. Durations enter and leave in microseconds, the work is done
 * in whole milliseconds, and the points leave in seconds.
 */
#include "api/media/speed_curve.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "render/base/contour_measure.h"

namespace tervyn {
namespace {

constexpr int32_t kStepMs = 10;
constexpr int32_t kMinKeyDistanceMs = 100;
constexpr float kEaseSampleDistance = 0.002f;

struct SpeedCurvePointImpl {
    int32_t ms;
    float speed;
};
using Points = std::vector<SpeedCurvePointImpl>;

std::vector<Vec2> sampleEaseCurve() {
    Path path;
    path.moveTo({0, 0}).cubicTo({0, 0.5f}, {1, 0.5f}, {1, 1});
    const ContourMeasure curve = ContourMeasure::measure(path).front();
    const auto steps = static_cast<int>(curve.length() / kEaseSampleDistance);
    std::vector<Vec2> samples;
    for (int step = 0; step <= steps; ++step) {
        // Samples at equal distances along the curve, not at equal x, so steep parts are covered
        // as densely as flat ones.
        samples.push_back(curve.positionAt(static_cast<float>(step) * curve.length() / static_cast<float>(steps)));
    }
    return samples;
}

float ease(float t) {
    if (t <= 0 || t >= 1) return std::clamp(t, 0.0f, 1.0f);
    static const std::vector<Vec2> samples = sampleEaseCurve();
    // The first and last samples are left out of the search, so the result always has a neighbour
    // below it and is itself a valid element.
    const auto above = std::ranges::upper_bound(samples.begin() + 1, samples.end() - 1, t, {}, &Vec2::x);
    const Vec2 low = *(above - 1);
    const Vec2 high = *above;
    return high.x == low.x ? low.y : low.y + (high.y - low.y) * (t - low.x) / (high.x - low.x);
}

// Rounds to a multiple of 10, halves upwards for positive times: 614 gives 610 and 615 gives 620.
int32_t nearestStep(int64_t ms) {
    return static_cast<int32_t>(std::lround(static_cast<double>(ms) / kStepMs)) * kStepMs;
}

Points keyPoints(std::span<const QZSpeedPoint> controls, int32_t durationMs) {
    Points keys;
    for (const QZSpeedPoint& control : controls) {
        const auto position = static_cast<float>(std::clamp(control.position, 0.0, 1.0));
        const auto speed = static_cast<float>(control.speed);
        // The curve has to start at 0, so a first control further along lends its speed to the
        // beginning.
        if (keys.empty() && position > 0) keys.push_back({0, speed});

        const auto exact = static_cast<int32_t>(position * static_cast<float>(durationMs));
        // Position 1 is not rounded and lands on the end itself: with 1234 ms it gives 1234, while
        // 0.5 gives 617 and then 620.
        const int32_t ms = std::min(position == 1 ? exact : nearestStep(exact), durationMs);
        // Of controls closer than 100 ms the earlier one stays. One that lies before its
        // predecessor is dropped by the same test.
        if (keys.empty() || ms - keys.back().ms >= kMinKeyDistanceMs) keys.push_back({ms, speed});
    }
    if (!keys.empty() && keys.back().ms != durationMs) {
        const SpeedCurvePointImpl end{durationMs, keys.back().speed};
        // A key just short of the end is moved there instead of doubled: with 1000 ms, a key at
        // 950 becomes one at 1000 with the same speed, while one at 800 stays and gets an end
        // point after it.
        if (durationMs - keys.back().ms < kMinKeyDistanceMs) keys.pop_back();
        keys.push_back(end);
    }
    return keys;
}

void addEasedPoints(SpeedCurvePointImpl from, SpeedCurvePointImpl to, Points& points) {
    const int64_t length = to.ms - from.ms;
    // A span of 100 ms gets 9 points, the first with the speed of `from`. The point at `to` is
    // left to the next span or to the closing point.
    const int64_t count = length / kStepMs - 1;
    for (int64_t k = 0; k < count; ++k) {
        const float share = ease(static_cast<float>(k) / static_cast<float>(count));
        points.push_back({nearestStep(from.ms + length * k / count), from.speed + share * (to.speed - from.speed)});
    }
}

Points QZExpandSpeedCurve(std::span<const QZSpeedPoint> controls, int32_t durationMs) {
    const Points keys = keyPoints(controls, durationMs);
    Points points;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (keys[i - 1].speed == keys[i].speed) {
            points.push_back(keys[i - 1]);
        } else {
            addEasedPoints(keys[i - 1], keys[i], points);
        }
    }
    // Closes the last span. With fewer than two keys there is no span, and the curve stays empty.
    if (keys.size() >= 2) points.push_back({nearestStep(durationMs), keys.back().speed});
    return points;
}

// Whole milliseconds at every step, as the engine plays them.
int32_t playedMs(const Points& points) {
    int32_t total = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const auto step = static_cast<float>(points[i].ms - points[i - 1].ms);
        // Truncates at each step, not once at the end: two steps of 10 ms at speed 3 give 3 and
        // then 6. Each step is played at the speed of its first point.
        total = truncated<int32_t>(step / points[i - 1].speed + static_cast<float>(total));
    }
    return total;
}

}  // namespace

SpeedCurve QZBuildSpeedCurve(std::span<const QZSpeedPoint> controls, int64_t duration) {
    constexpr int64_t kMillisecond = 1000;
    const Points points = QZExpandSpeedCurve(controls, static_cast<int32_t>(duration / kMillisecond));
    SpeedCurve curve{.duration = playedMs(points) * kMillisecond};
    for (const auto& point : points) curve.points.push_back({point.ms / 1000.0, point.speed});
    return curve;
}

}  // namespace tervyn
