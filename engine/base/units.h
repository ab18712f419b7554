// Times, sizes and rates, with the limits that keep arithmetic on them from overflowing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/pixel_size.h"
#include "platform/units.h"

namespace tervyn::engine {

inline constexpr int64_t kMillisecond = 1000;
inline constexpr int64_t kSecond = 1000 * kMillisecond;
// About nine years: the end of what has no end.
inline constexpr int64_t kEndless = int64_t{1} << 48;

constexpr int64_t clampTime(int64_t time) {
    return std::clamp(time, -kEndless, kEndless);
}

// 0, 90, 180 or 270; any other angle counts as 0.
constexpr int quarterTurns(int degrees) {
    return degrees % kQuarterTurn == 0 ? (degrees % kFullTurn + kFullTurn) % kFullTurn : 0;
}

// Sound is mixed as interleaved floats. A sample position counts all channels as one.
struct AudioFormat {
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinSampleRate = 4000;
    static constexpr int kMaxSampleRate = 384000;

    int channels = 2;
    int sampleRate = 44100;

    bool isValid() const;
    int64_t sampleAt(int64_t time) const;
    int64_t timeOf(int64_t sample) const;
    bool operator==(const AudioFormat&) const = default;
};

// The times of the frames of a constant frame rate.
class FrameGrid {
public:
    static constexpr double kDefaultRate = 25;
    static bool isValidRate(double framesPerSecond);

    explicit FrameGrid(double framesPerSecond, int64_t origin = 0);

    // Rounded up, so that a frame belongs to a scene that starts at its time however that was rounded.
    int64_t timeOf(int64_t index) const;
    // The last frame at or before the time.
    int64_t indexAt(int64_t time) const;
    // How many frames it takes to reach the end; at least one.
    int64_t countUntil(int64_t end) const;

    int numerator() const { return numerator_; }
    int denominator() const { return denominator_; }

private:
    int numerator_;
    int denominator_;
    int64_t origin_;
};

}  // namespace tervyn::engine
