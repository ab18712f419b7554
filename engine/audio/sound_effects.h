#pragma once

#include <string>

#include "engine/model/records.h"

namespace tervyn::engine {

inline constexpr int32_t kLastAudioEffect = QZ_AUDIO_EFFECT_UNDERWATER;
inline constexpr int32_t kHighestNoiseLevel = 4;

// Noise suppression, equaliser, effect and filter text as one FFmpeg chain; empty without any.
std::string filterChainOf(const SoundChain& sound, int sampleRate);

}  // namespace tervyn::engine
