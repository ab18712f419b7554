#pragma once

#include <span>
#include <vector>

#include "engine/output/muxer.h"
#include "engine/output/output_settings.h"

namespace tervyn::engine {

// The sound stream of a file.
class AudioEncoder {
public:
    AudioEncoder(Muxer& muxer, const AudioSettings& settings);

    // The nearest to the settings that the codec allows; write takes this.
    AudioFormat format() const { return format_; }
    int64_t samplesWritten() const { return encodedCount_ + std::ssize(waiting_) / format_.channels; }

    void write(std::span<const float> samples);
    void finish();

private:
    void encodeBlock(std::span<const float> samples);

    Muxer& muxer_;
    AudioFormat format_;
    CodecContextPtr encoder_;
    const AVStream* stream_ = nullptr;
    Owned<SwrContext, swr_free> converter_;
    std::vector<float> waiting_;
    int64_t encodedCount_ = 0;
};

}  // namespace tervyn::engine
