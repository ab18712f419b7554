#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/numeric.h"
#include "core/owner_link.h"
#include "tervyn/playback_types.h"
#include "tervyn_base/base.h"

namespace tervyn {

struct Media;
struct VirtualVideoObj;

// A span of microseconds.
struct TimeSpan {
    int64_t start = 0;
    int64_t end = 0;

    int64_t length() const { return end - start; }
    bool operator==(const TimeSpan&) const = default;
};

inline TimeSpan boundedSpan(int64_t start, int64_t end) {
    return {boundedTime(start), boundedTime(end)};
}

// Lengths in microseconds.
struct Fades {
    int64_t in = 0;
    int64_t out = 0;

    bool operator==(const Fades&) const = default;
};

struct Equalizer {
    std::array<float, QZ_EQ_BAND_COUNT> frequencies{};
    std::array<float, QZ_EQ_BAND_COUNT> gains{};
};

// How a sound is treated, whether it is music or belongs to a video.
struct SoundSettings {
    float volume = 1;
    Fades fades;
    int32_t effect = 0;
    int32_t noiseSuppression = 0;
    std::string filterText;
    Equalizer equalizer;
};

// Music, a pushed audio stream or the sound of a video. The project's edit lock guards it.
struct AudioMedia {
    OwnerLink<VirtualVideoObj> project;
    Media* media = nullptr;  // whose sound this is; null for music and streams
    SlideAudio* engineAudio = nullptr;

    std::string path;
    bool isStream = false;
    TimeSpan cut;  // an end of 0 is the end of the source
    TimeSpan timeline;
    bool repeat = true;
    double speed = 0;  // 0 until set
    SoundSettings settings;
    int64_t sourceDuration = 0;  // 0 until needed
};

}  // namespace tervyn
