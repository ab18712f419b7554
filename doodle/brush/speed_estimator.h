#pragma once

#include <array>
#include <chrono>
#include <mutex>

#include "render/base/geometry.h"

namespace tervyn {

// The most recent samples of a stroke; a push into a full ring drops the oldest.
class SampleRing {
public:
    static constexpr size_t kCapacity = 512;

    struct Sample {
        float distance = 0;  // pixels from the sample before
        float time = 0;      // milliseconds since the stroke began
    };

    void clear();
    void push(Sample sample);
    size_t count() const;
    // Index 0 is the oldest. Throws std::out_of_range beyond the count.
    Sample at(size_t index) const;

private:
    mutable std::mutex mutex_;
    std::array<Sample, kCapacity> samples_;
    size_t tail_ = 0;
    size_t count_ = 0;
};

// The pointer's smoothed speed in pixels a millisecond.
class SpeedEstimator {
public:
    SpeedEstimator() { restart(); }

    void restart();
    // Whole milliseconds since the restart.
    int32_t elapsedMilliseconds() const;
    float nextSpeed(Vec2 position, float elapsedMilliseconds);

private:
    SampleRing samples_;
    std::chrono::steady_clock::time_point start_;
    Vec2 lastPosition_;  // the origin stands for none
    float lastSpeed_ = 0;
};

}  // namespace tervyn
