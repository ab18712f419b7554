/*
 * Converts played time to file time, either by a constant speed or by a curve of steps between
 * which it interpolates. TimeMap adds the cut and the repetition on top: it reduces played time to
 * one pass, converts it and keeps the result within the cut.
 */
#include "engine/model/time_map.h"

#include <cmath>

#include "engine/base/failure.h"

namespace tervyn::engine {
namespace {

int64_t roundedTime(double time) {
    // Limited first, because llround has no defined result for values that do not fit.
    return std::llround(std::clamp<double>(time, -kEndless, kEndless));
}

}  // namespace

std::shared_ptr<const SpeedCurve> SpeedCurve::make(const SpeedCurvePoint* points, int32_t count) {
    if (!points || count < 2) return nullptr;
    auto curve = std::make_shared<SpeedCurve>();
    // Whole milliseconds, summed in single precision: the duration that hosts are told, to the digit.
    float playedMs = 0;
    int64_t previousMs = 0;
    for (int32_t i = 0; i < count; ++i) {
        require(isValidSpeed(points[i].speed) && points[i].seconds >= 0);
        const int64_t sourceMs = roundedTime(points[i].seconds * kSecond / kMillisecond);
        require(sourceMs >= previousMs && sourceMs < kEndless / kMillisecond);
        if (i > 0) {
            // A point's speed holds until the next point: speed 2 at 0 s and a point at 4 s give
            // 4000 / 2 = 2000 ms played. Fractions are cut off at each step.
            playedMs = std::trunc(static_cast<float>(sourceMs - previousMs) / static_cast<float>(points[i - 1].speed) +
                                  playedMs);
        }
        curve->steps_.push_back({sourceMs * kMillisecond, roundedTime(double{playedMs} * kMillisecond)});
        previousMs = sourceMs;
    }
    return curve;
}

int64_t SpeedCurve::sourceOffset(int64_t played) const {
    // With those steps, 1 s played is half of the first 2 s and gives 2 s in the file; 3 s lies
    // past the last step and goes on at normal speed to 5 s. The step found is strictly later than
    // played, so the division is never by zero.
    const auto after = std::ranges::upper_bound(steps_, played, {}, &Step::played);
    if (after == steps_.begin()) return after->source;
    const Step& before = after[-1];
    if (after == steps_.end()) return before.source + played - before.played;
    const double share = static_cast<double>(played - before.played) / (after->played - before.played);
    return before.source + roundedTime(share * (after->source - before.source));
}

void TimeMap::setCut(int64_t start, int64_t end) {
    cutStart = std::clamp<int64_t>(start, 0, kEndless);
    // An end that is not after the start becomes 0, the file's end.
    cutEnd = end > cutStart ? clampTime(end) : 0;
}

int64_t TimeMap::sourceLength() const {
    return std::max<int64_t>((cutEnd > 0 ? std::min(cutEnd, duration) : duration) - cutStart, 0);
}

int64_t TimeMap::playedLength() const {
    return curve ? curve->playedLength() : roundedTime(sourceLength() / speed);
}

int64_t TimeMap::offsetInPass(int64_t played) const {
    return curve ? curve->sourceOffset(played) : roundedTime(played * speed);
}

// With a source length of 4 s at speed 2, a pass lasts 2 s. After 5 s, two passes count 8 s and
// the third adds 2 s, 10 s in all.
int64_t TimeMap::unrolled(int64_t played) const {
    const int64_t length = playedLength();
    if (!repeat || length <= 0) return offsetInPass(played);
    return roundedTime(static_cast<double>(played / length) * sourceLength()) +
           std::min(offsetInPass(played % length), sourceLength());
}

int64_t TimeMap::sourceTime(int64_t played) const {
    const int64_t length = playedLength();
    // The check of the length also keeps the remainder from dividing by zero. In the same example
    // with a cut from 1 s, 5 s played gives 3 s; without repetition it gives 4.999 s, just inside
    // the end.
    const int64_t offset = offsetInPass(repeat && length > 0 ? played % length : played);
    // A millisecond inside, because frames are matched with a tolerance.
    return cutStart + std::max<int64_t>(std::min(offset, sourceLength() - kMillisecond), 0);
}

}  // namespace tervyn::engine
