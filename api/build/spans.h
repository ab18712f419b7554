// When a scene's media is seen and heard.
#pragma once

#include "core/scene.h"

namespace tervyn {

// From the start of the scene.
TimeSpan pictureSpan(const Scene& scene, const Media& media);

// On the project's timeline.
TimeSpan soundSpan(const Scene& scene, const Media& media);

}  // namespace tervyn
