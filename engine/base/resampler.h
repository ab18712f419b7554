#pragma once

#include <tuple>
#include <vector>

#include "engine/base/av.h"

namespace tervyn::engine {

// Turns frames of any format, which may change on the way, into the mix's samples.
class Resampler {
public:
    explicit Resampler(AudioFormat format) : format_(format) {}

    // Appends the frame's samples; null appends those still held back.
    void append(const AVFrame* frame, std::vector<float>& samples);
    void reset() { context_.reset(); }

private:
    void prepare(const AVFrame& frame);

    AudioFormat format_;
    Owned<SwrContext, swr_free> context_;
    std::tuple<int, int, int> input_;
};

}  // namespace tervyn::engine
