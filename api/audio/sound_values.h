// The values that a sound takes, for the setters of music and of a video's sound alike. A setter
// refuses any other, so that nothing is stored that the next build or export would fail on. Filter
// chains are for the engine to judge: apiCheckAudioFFmpegFilter.
#pragma once

#include <cstdint>

#include "tervyn/playback_types.h"

namespace tervyn {

inline constexpr double kMaxVolume = 5;
inline constexpr int64_t kMaxNoiseSuppression = 4;

inline bool isVolume(double factor) {
    return factor >= 0 && factor <= kMaxVolume;
}
inline bool isAudioEffect(int64_t effect) {
    return effect >= QZ_AUDIO_EFFECT_NONE && effect <= QZ_AUDIO_EFFECT_UNDERWATER;
}
inline bool isNoiseSuppressionLevel(int64_t level) {
    return level >= 0 && level <= kMaxNoiseSuppression;
}

}  // namespace tervyn
