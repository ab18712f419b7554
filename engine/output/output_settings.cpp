#include "engine/output/output_settings.h"

#include "platform/files.h"

namespace tervyn::engine {

void OutputSettings::limitFrameRate() {
    // Viewers stretch a GIF frame of less than 20 ms to 100 ms.
    constexpr double kHighestGifRate = 50;
    if (fileExtension(path) == ".gif") video.frameRate = std::min(video.frameRate, kHighestGifRate);
}

}  // namespace tervyn::engine
