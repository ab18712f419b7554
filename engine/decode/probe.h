#pragma once

#include <string>

#include "tervyn_base/media.h"

namespace tervyn::engine {

struct MediaFacts {
    int64_t duration = 0;
    EngineAudioInfo audio{};
    EngineVideoInfo video{};

    bool hasVideo() const { return video.width > 0; }
    bool hasAudio() const { return audio.channels > 0; }
};

// Throws for what is missing or is no media file.
MediaFacts probe(const std::string& path);

// The frames of a file's video, counted without decoding them.
int countFrames(const std::string& path);

}  // namespace tervyn::engine
