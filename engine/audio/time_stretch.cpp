/*
 * Makes sound at a changed speed hop by hop, fading from the rest of the last piece into a new
 * one. For each hop the window slides to where the time map points, bestOffset() finds the piece
 * in it that best continues tail_, and the blend goes to ready_, from which read() serves. The
 * input is read forwards only, so the window never moves back.
 */
#include "engine/audio/time_stretch.h"

#include <cmath>
#include <numbers>

namespace tervyn::engine {
namespace {
constexpr int64_t kHopTime = 20 * kMillisecond;
// Half the period of the lowest voices.
constexpr int64_t kReachTime = 8 * kMillisecond;
constexpr int kCoarseStep = 4;
}  // namespace

TimeStretch::TimeStretch(const std::function<SampleSourcePtr(int64_t)>& openInput, TimeMap timing, AudioFormat format,
                         int64_t position)
    : timing_(std::move(timing)),
      format_(format),
      hop_(static_cast<int>(format.sampleAt(kHopTime))),
      reach_(static_cast<int>(format.sampleAt(kReachTime))),
      position_(position),
      windowStart_(earliestPiece()),
      input_(openInput(windowStart_)),
      window_(static_cast<size_t>(2 * (hop_ + reach_)) * format.channels) {
    // The window holds a piece of two hops and the reach on both sides: at 48000 Hz, 2 * (960 +
    // 384) = 2688 samples per channel.
    input_->read(window_);
}

void TimeStretch::read(std::span<float> samples) {
    while (ready_.size() < samples.size()) makeHop();
    std::copy_n(ready_.begin(), samples.size(), samples.begin());
    ready_.erase(ready_.begin(), ready_.begin() + std::ssize(samples));
}

// A piece is two hops long, fading in and then out; its middle is what lines up with the map.
int64_t TimeStretch::earliestPiece() const {
    const int64_t middle = format_.sampleAt(timing_.unrolled(format_.timeOf(position_ + hop_)));
    return std::max<int64_t>(middle - hop_ - reach_, 0);
}

void TimeStretch::slideWindow(int64_t start) {
    while (windowStart_ < start) {
        const int64_t step = std::min(start - windowStart_, std::ssize(window_) / format_.channels);
        // A jump longer than the window is read through in steps. When a step is the whole window,
        // shift_left moves nothing and returns its beginning, so all of it is filled anew.
        const auto fresh = std::shift_left(window_.begin(), window_.end(), step * format_.channels);
        input_->read({fresh, window_.end()});
        windowStart_ += step;
    }
}

// The correlation of a piece with the tail, normalised by the piece's level.
float TimeStretch::likeness(int offset, int step) const {
    const int channels = format_.channels;
    const float* piece = window_.data() + offset * channels;
    float product = 0;
    // Starts just above zero so that silence gives a likeness of 0 and not a division by zero.
    float energy = std::numeric_limits<float>::min();
    for (int i = 0; i < hop_ * channels; i += step * channels) {
        for (int k = i; k < i + channels; ++k) {
            product += piece[k] * tail_[k];
            energy += piece[k] * piece[k];
        }
    }
    return product / std::sqrt(energy);
}

int TimeStretch::bestOffset() const {
    const auto search = [&](int around, int distance, int step) {
        int best = around;
        float bestLikeness = likeness(around, step);
        for (int offset = std::max(around - distance, 0); offset <= std::min(around + distance, 2 * reach_);
             offset += step) {
            if (const float candidate = likeness(offset, step); candidate > bestLikeness) {
                best = offset;
                bestLikeness = candidate;
            }
        }
        return best;
    };
    // Tries every fourth offset over the whole reach, then each one within 3 of the winner. Only a
    // better likeness replaces the middle, so silence stays in its place.
    return search(search(reach_, reach_, kCoarseStep), kCoarseStep - 1, 1);
}

void TimeStretch::makeHop() {
    slideWindow(earliestPiece());
    const int channels = format_.channels;
    const int size = hop_ * channels;
    const auto piece = window_.begin() + (tail_.empty() ? 0 : bestOffset()) * channels;
    // The first piece has nothing to fade from, so it is blended with itself and comes out
    // unchanged.
    if (tail_.empty()) tail_.assign(piece, piece + size);
    for (int i = 0; i < hop_; ++i) {
        // Rises from 0 towards 1 along a half cosine, so a hop begins on the old tail alone and
        // joins the last one without a click.
        const float share = (1 - std::cos(std::numbers::pi_v<float> * i / hop_)) / 2;
        for (int k = i * channels; k < (i + 1) * channels; ++k) ready_.push_back(std::lerp(tail_[k], piece[k], share));
    }
    tail_.assign(piece + size, piece + 2 * size);
    position_ += hop_;
}

}  // namespace tervyn::engine
