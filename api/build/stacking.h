// The order of the engine's groups, and of the elements inside one.
#pragma once

#include "core/project.h"

namespace tervyn {

// Gives the scene its group, if it has none, below those of the kinds that lie over it.
int32_t ensureSceneGroup(VirtualVideoObj& project, Scene& scene);

// Sorts the groups of the picture-in-picture scenes by their levels.
void stackPictureInPicture(VirtualVideoObj& project);

// Puts a scene's elements in order, whichever was built first: the backgrounds, the media that were
// sent to the bottom, then the others as they were added.
int32_t stackElements(VirtualVideoObj& project, const Scene& scene);

// Tells the engine whether the media, and whether the scene, is hidden.
void applyVisibility(VirtualVideoObj& project, const Scene& scene, const Media& media);
void applyVisibility(VirtualVideoObj& project, const Scene& scene);

}  // namespace tervyn
