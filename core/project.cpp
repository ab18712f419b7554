/*
 * Supplies a project's render size and keeps its level registry and highest level current.
 */
#include "core/project.h"

#include "tervyn_base/error_code.h"

namespace tervyn {

PixelSize VirtualVideoObj::renderSize() const {
    const PixelSize size{frameWidth, frameHeight};
    return size.empty() ? PixelSize{kDefaultFrameWidth, kDefaultFrameHeight} : size;
}

int32_t QZUpdateLevelRef(VirtualVideoObj* project, int32_t newLevel, int32_t oldLevel) {
    if (project) {
        project->levels.move(newLevel, oldLevel);
        // The highest level only rises: moving an item from 5 to 2 leaves it.
        if (newLevel > project->highestLevel) project->highestLevel = newLevel;
    }
    return kOk;
}

}  // namespace tervyn
