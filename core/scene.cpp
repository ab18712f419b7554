/*
 * Changes a scene's level, telling the registry while the old one is still known.
 */
#include "core/scene.h"

#include "core/project.h"

namespace tervyn {

void setSceneLevel(Scene& scene, int32_t level) {
    QZUpdateLevelRef(scene.project, level, scene.level);
    scene.level = level;
}

}  // namespace tervyn
