#include "engine/output/output_settings.h"

#include "engine/base/failure.h"
#include "platform/files.h"

namespace tervyn::engine {

void OutputSettings::limitFrameRate() {
    // Viewers stretch a GIF frame of less than 20 ms to 100 ms.
    constexpr double kHighestGifRate = 50;
    if (fileExtension(path) == ".gif") video.frameRate = std::min(video.frameRate, kHighestGifRate);
}

void OutputSettings::refuseToReplace(const std::vector<std::string>& inputs) const {
    for (const std::string& input : inputs) {
        if (isSameFile(path, input)) fail(ErrorKind::CannotCreateOutput, path + " is also an input");
    }
}

}  // namespace tervyn::engine
