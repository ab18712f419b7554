#include "core/project.h"

#include "tervyn_base/error_code.h"

namespace tervyn {

ImageSize VirtualVideoObj::renderSize() const {
    const ImageSize size{frameWidth, frameHeight};
    return size.width > 0 && size.height > 0 ? size : ImageSize{kDefaultFrameWidth, kDefaultFrameHeight};
}

int32_t QZUpdateLevelRef(VirtualVideoObj* project, int32_t newLevel, int32_t oldLevel) {
    if (project) {
        project->levels.move(newLevel, oldLevel);
        if (newLevel > project->highestLevel) project->highestLevel = newLevel;
    }
    return kOk;
}

}  // namespace tervyn
