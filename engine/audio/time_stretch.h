#pragma once

#include <functional>
#include <vector>

#include "engine/audio/sample_source.h"

namespace tervyn::engine {

// Changes speed and keeps pitch by overlapping short pieces of the input where their waves match.
// Every piece is taken from where the time map says, so the sound cannot drift from the picture
// however long it plays and however the speed changes.
class TimeStretch final : public SampleSource {
public:
    // openInput gives the input from a position on.
    TimeStretch(const std::function<SampleSourcePtr(int64_t)>& openInput, TimeMap timing, AudioFormat format,
                int64_t position);

    void read(std::span<float> samples) override;

private:
    int64_t earliestPiece() const;
    void slideWindow(int64_t start);
    float likeness(int offset, int step) const;
    int bestOffset() const;
    void makeHop();

    TimeMap timing_;
    AudioFormat format_;
    int hop_;    // samples made at a time
    int reach_;  // how far a piece may be moved from its place, either way
    int64_t position_;
    int64_t windowStart_;
    SampleSourcePtr input_;
    std::vector<float> window_;
    std::vector<float> tail_;  // what follows the last piece in the input
    std::vector<float> ready_;
};

}  // namespace tervyn::engine
