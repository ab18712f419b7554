// Builds a project into the engine's timeline. Each function adds what is missing and updates what
// is marked as changed, returns 1 or a negative code, and needs the project's edit lock.
#pragma once

#include <cstdint>

#include "core/project.h"

namespace tervyn {

// Pairs the scenes that transitions join. QZBuildScene then builds the transitions.
int32_t QZBuildTransition(VirtualVideoObj& project);

// Builds every scene but the image captions. Audio-only output gets their sound alone.
int32_t QZBuildScene(VirtualVideoObj& project);

// Builds the music, the streams and the sound of the videos that QZBuildScene has seen.
int32_t QZBuildAudio(VirtualVideoObj& project);

// Builds the image captions that have no group yet.
int32_t buildImageCaptions(VirtualVideoObj& project);

// One normal, picture-in-picture or effect scene.
int32_t QZAddNormalGroup(VirtualVideoObj& project, Scene& scene);

// One overlay or sticker scene.
int32_t QZAddOverlayGroup(VirtualVideoObj& project, Scene& scene);

// One scene of any kind.
int32_t buildOneScene(VirtualVideoObj& project, Scene& scene);

// One image-caption scene, and the removal of its elements so that it can be built anew.
int32_t QZBuildCaptionGroup(VirtualVideoObj& project, Scene& scene);
int32_t QZClearSceneGroupElements(VirtualVideoObj& project, Scene& scene);

// One media of a scene that has its group, from `start` to `end` inside it; two zeros are all of it.
int32_t QZBuildGroupElement(VirtualVideoObj& project, Scene& scene, Media& media, int64_t start, int64_t end);

// Applies a normal scene's background to its media and builds them.
int32_t QZBuildSceneBackground(VirtualVideoObj& project, Scene& scene);

}  // namespace tervyn
