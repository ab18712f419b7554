// The view animations with which a media or an image caption enters.
#pragma once

#include "api/build/placement.h"
#include "core/project.h"

namespace tervyn {

struct EntrancePlan {
    MediaPlacement target;  // where the picture comes to rest
    float mirrorDrop = 0;   // how far below the target the mirrored rise starts
    bool growsFromWholePixel = false;
    ElementTimeline entranceTimeline{};
    ElementTimeline mainTimeline{};
    Fades fades;
    int32_t alphaMode = 0;
};

// Adds the elements of the media's entrance and the main element that follows. An unknown kind adds none.
int32_t addEntranceElements(VirtualVideoObj& project, Scene& scene, Media& media, const EntrancePlan& plan);

// Removes a media's main, entrance, mirror and fade elements. Its source stays.
int32_t removePictureElements(VirtualVideoObj& project, Scene& scene, Media& media);

// Builds the entrance of a scene's media anew, over a span of its group.
int32_t QZBuildAnimationElements(VirtualVideoObj& project, Scene& scene, Media& media, const MediaPlacement& target,
                                 TimeSpan span);

}  // namespace tervyn
