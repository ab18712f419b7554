#pragma once

#include <map>

#include "engine/audio/sample_source.h"
#include "engine/model/slide_state.h"

namespace tervyn::engine {

// Sums a slide's sounds, on one thread. Only those that are heard hold a decoder.
class Mixer {
public:
    enum class OnFailure { Throw, ReportAndMute };

    Mixer(SlideState& slide, AudioFormat format, OnFailure onFailure, std::stop_token stop)
        : slide_(slide), format_(format), onFailure_(onFailure), stop_(std::move(stop)) {}

    AudioFormat format() const { return format_; }
    // That many samples from a position of the timeline, within -1..1; valid until the next call.
    std::span<const float> mix(int64_t position, int64_t count);

private:
    struct Player {
        SoundChain chain;
        SampleSourcePtr source;
        int64_t position = -1;  // in the sound's own playing
        bool failed = false;
    };

    std::vector<Sound> soundsBetween(int64_t first, int64_t end);
    // The last samples of a sound leave its reader spare.
    void play(const Sound& sound, int64_t position, std::span<float> samples, bool last);
    void add(const Sound& sound, int64_t first, int64_t end);

    SlideState& slide_;
    AudioFormat format_;
    OnFailure onFailure_;
    std::stop_token stop_;
    SpareReaders spares_;
    std::map<Id, Player> players_;
    std::vector<float> sum_;
    std::vector<float> voice_;
};

}  // namespace tervyn::engine
