#pragma once

#include "core/project.h"

namespace tervyn {

// Adds, updates or removes the blurred copy and the plain colour behind a media.
int32_t buildMediaBackground(VirtualVideoObj& project, Scene& scene, Media& media, TimeSpan span);

// Takes a scene's background image out of the engine's timeline and forgets it.
int32_t dropBackgroundImage(VirtualVideoObj& project, Scene& scene);

}  // namespace tervyn
