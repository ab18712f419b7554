// The sound of a scene's video, which plays as an audio media of the project.
#pragma once

#include "core/project.h"

namespace tervyn {

// Gives a video its audio media, if it has none, or takes that from one that has been muted since.
int32_t buildSoundTrack(VirtualVideoObj& project, Scene& scene, Media& media);

// Has the media's sound, if it has one, follow the picture's span, cut, speed and repeat.
int32_t updateSoundTiming(Media& media);

// A sound fades for at least as long as the transitions of its scene last, and ends where an overlapping scene has
// covered its picture.
int32_t updateSoundEdges(Scene& scene);

}  // namespace tervyn
