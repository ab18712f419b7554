/*
 * Converts microsecond times to sample positions or frame indices and back, in whole numbers
 * through FFmpeg's rescaling. The FrameGrid constructor turns a rate into a fraction once, and the
 * grid's conversions then work from that fraction, so frame times don't drift over a long slide.
 * Frame times round up and indices round down, and the two directions rely on that pairing.
 */
#include "engine/base/units.h"

#include <cmath>

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

namespace tervyn::engine {
namespace {

constexpr double kMinFrameRate = 0.01;
constexpr double kMaxFrameRate = 1000;
// The MPEG-4 family stores the rate's terms in 16 bits.
constexpr int kMaxRateTerm = 65535;

// 29.97 stands for 30000/1001, which is the only such rate that some codecs take.
AVRational exactRate(double framesPerSecond) {
    constexpr double kRoundingError = 1e-4;
    for (const int nominal : {24, 30, 60}) {
        const AVRational broadcast{nominal * 1000, 1001};
        // 29.97 is about 0.00003 away from its fraction and matches; 30 is 0.03 away and goes on
        // to av_d2q.
        if (std::abs(av_q2d(broadcast) - framesPerSecond) < kRoundingError) return broadcast;
    }
    return av_d2q(framesPerSecond, kMaxRateTerm);
}

}  // namespace

bool AudioFormat::isValid() const {
    return channels >= 1 && channels <= kMaxChannels && sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate;
}

int64_t AudioFormat::sampleAt(int64_t time) const {
    return av_rescale(time, sampleRate, kSecond);
}

int64_t AudioFormat::timeOf(int64_t sample) const {
    return av_rescale(sample, kSecond, sampleRate);
}

bool FrameGrid::isValidRate(double framesPerSecond) {
    return framesPerSecond >= kMinFrameRate && framesPerSecond <= kMaxFrameRate;
}

FrameGrid::FrameGrid(double framesPerSecond, int64_t origin) : origin_(origin) {
    const AVRational rate = exactRate(framesPerSecond);
    numerator_ = rate.num;
    denominator_ = rate.den;
}

int64_t FrameGrid::timeOf(int64_t index) const {
    // At 30000/1001, frame 1 starts at 33366.67 and is given as 33367, for which indexAt returns 1
    // again; for 33366 it would return 0.
    return origin_ + av_rescale_rnd(index, kSecond * denominator_, numerator_, AV_ROUND_UP);
}

int64_t FrameGrid::indexAt(int64_t time) const {
    return av_rescale_rnd(time - origin_, numerator_, kSecond * denominator_, AV_ROUND_DOWN);
}

int64_t FrameGrid::countUntil(int64_t end) const {
    // Containers round durations to milliseconds; that must not add a frame.
    return std::max<int64_t>(indexAt(end - kMillisecond) + 1, 1);
}

}  // namespace tervyn::engine
