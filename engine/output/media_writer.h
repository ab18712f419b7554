#pragma once

#include "engine/output/audio_encoder.h"
#include "engine/output/video_encoder.h"

namespace tervyn::engine {

// An output file with the streams that its container and the settings call for. One thread at a time.
class MediaWriter {
public:
    // Throws for whatever can be known to fail before the first frame.
    explicit MediaWriter(const OutputSettings& settings);

    // Null without such a stream.
    VideoEncoder* video() { return video_ ? &*video_ : nullptr; }
    AudioEncoder* audio() { return audio_ ? &*audio_ : nullptr; }

    // Completes the file and gives it its name, unless the token stops first.
    void finish(const std::stop_token& stop);

private:
    Muxer muxer_;
    std::optional<VideoEncoder> video_;
    std::optional<AudioEncoder> audio_;
};

}  // namespace tervyn::engine
