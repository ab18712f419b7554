// The composition trees that show a media through a mask video, or blend it over the picture below.
#pragma once

#include "api/build/placement.h"
#include "core/project.h"

namespace tervyn {

// Whether the media is shown by a tree and not by an element.
bool needsTree(const Scene& scene, const Media& media);

// Builds the media's tree anew, just above its scene's group.
int32_t buildTree(VirtualVideoObj& project, Scene& scene, Media& media, const MediaPlacement& placement, TimeSpan span);

// The media's source stays.
int32_t removeTree(VirtualVideoObj& project, Media& media);

}  // namespace tervyn
