/*
 * Estimates pointer speed from a ring of recent distances and times. A stroke begins with
 * restart(), after which each nextSpeed() adds a sample, looks back over the ring and blends the
 * result into the last speed. The ring locks each of its calls, while the estimator's own fields
 * have no lock.
 */
#include "doodle/brush/speed_estimator.h"

#include <stdexcept>
#include <utility>

#include "doodle/brush/brush_math.h"

namespace tervyn {
namespace {

// Samples are averaged over at least kMinSpan, and no further than kMaxSpan or kMaxDistance.
constexpr float kMinSpan = 15;
constexpr float kMaxSpan = 500;
// Pixels; over a shorter way the last speed is kept.
constexpr float kMinDistance = 5;
constexpr float kMaxDistance = 300;
constexpr float kResponse = 0.2f;

}  // namespace

void SampleRing::clear() {
    const std::lock_guard lock(mutex_);
    tail_ = count_ = 0;
}

void SampleRing::push(Sample sample) {
    const std::lock_guard lock(mutex_);
    // In a full ring this slot is the oldest one. With the tail at 3 and 512 samples it is (3 +
    // 512) % 512 = 3, and the tail then moves on to 4.
    samples_[(tail_ + count_) % kCapacity] = sample;
    if (count_ == kCapacity) {
        tail_ = (tail_ + 1) % kCapacity;
    } else {
        ++count_;
    }
}

size_t SampleRing::count() const {
    const std::lock_guard lock(mutex_);
    return count_;
}

// The lock covers this call alone, so an index taken from count() holds only while nobody clears
// the ring in between.
SampleRing::Sample SampleRing::at(size_t index) const {
    const std::lock_guard lock(mutex_);
    if (index >= count_) throw std::out_of_range("Index is out of Range of buffer size");
    return samples_[(tail_ + index) % kCapacity];
}

void SpeedEstimator::restart() {
    start_ = std::chrono::steady_clock::now();
    samples_.clear();
    // A zero sample at time 0 lets the first measured span reach back to the start of the stroke.
    samples_.push({});
    lastPosition_ = {};
    lastSpeed_ = 0;
}

int32_t SpeedEstimator::elapsedMilliseconds() const {
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start_;
    return brush_math::truncate(elapsed.count());
}

float SpeedEstimator::nextSpeed(Vec2 position, float elapsedMilliseconds) {
    const Vec2 previous = std::exchange(lastPosition_, position);
    if (previous == Vec2{}) return 0;
    samples_.push({brush_math::distance(previous, position), elapsedMilliseconds});

    float distance = 0;
    float span = 0;
    // Goes from the newest sample to older ones. If the second position comes 10 pixels on at 20
    // ms, the sums are 10 pixels and 20 ms, the raw speed is 0.5, and a fifth of that, 0.1, is
    // returned.
    for (size_t i = samples_.count(); i-- > 0;) {
        const SampleRing::Sample sample = samples_.at(i);
        distance += sample.distance;
        span = elapsedMilliseconds - sample.time;
        if (span > kMinSpan && (span > kMaxSpan || distance > kMaxDistance)) break;
    }
    // The newest sample alone has a span of 0, which must not become a divisor.
    if (span > 0 && distance > kMinDistance) {
        lastSpeed_ = brush_math::mix(lastSpeed_, distance / span, kResponse);
    }
    return lastSpeed_;
}

}  // namespace tervyn
