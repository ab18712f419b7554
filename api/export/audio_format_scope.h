#pragma once

#include "api/project/playback_state.h"
#include "tervyn_base/slide.h"

namespace tervyn {

// The slide has one sound format, and the preview's output is open with the project's. An export's format is
// therefore set only while this lives, which is long enough for the engine to check it or start an export with it.
class AudioFormatScope {
public:
    AudioFormatScope(VirtualVideoObj& project, AudioFormat format) : project_(project), result_(apply(format)) {}
    AudioFormatScope(const AudioFormatScope&) = delete;
    AudioFormatScope& operator=(const AudioFormatScope&) = delete;
    ~AudioFormatScope() { apply({project_.audioChannels, project_.sampleRate}); }

    int32_t result() const { return result_; }

private:
    int32_t apply(AudioFormat format) {
        const int32_t result = apiSetAudioChannels(project_.slide, format.channels);
        return result < 0 ? result : apiSetAudioSamples(project_.slide, format.sampleRate);
    }

    VirtualVideoObj& project_;
    int32_t result_;
};

}  // namespace tervyn
