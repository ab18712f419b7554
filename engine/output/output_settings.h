#pragma once

#include <string>
#include <vector>

#include "engine/base/units.h"

namespace tervyn::engine {

// A zero or an empty text leaves the choice to the container or the encoder.
struct VideoSettings {
    static constexpr int32_t kMaxThreads = 128;

    PixelSize size;
    double frameRate = FrameGrid::kDefaultRate;
    std::string codec;
    std::string profile;
    int32_t bitRate = 0;
    int64_t keyFrameInterval = 0;
    int32_t threads = 0;
};

struct AudioSettings {
    AudioFormat format;
    std::string codec;
    int32_t bitRate = 0;
};

struct OutputSettings {
    std::string path;
    VideoSettings video;
    AudioSettings audio;
    bool hasSound = true;  // without it, only a file that has no video gets a sound track
    bool indexFirst = false;

    // Lowers the frame rate to what the container can show.
    void limitFrameRate();
    // Fails when the path leads to one of these files: writing would replace what is being read.
    void refuseToReplace(const std::vector<std::string>& inputs) const;
};

}  // namespace tervyn::engine
