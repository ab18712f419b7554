// Builds a project into the engine's timeline. Each function adds what is missing and updates what
// is marked as changed, returns 1 or a negative code, and needs the project's edit lock.
#pragma once

#include <cstdint>

#include "core/project.h"

namespace tervyn {

// Pairs the scenes that transitions join. QZBuildScene then builds the transitions.
int32_t QZBuildTransition(VirtualVideoObj& project);

// Builds every scene but the image captions.
int32_t QZBuildScene(VirtualVideoObj& project);

// In its place for an output without pictures: only the sound of the videos, and no group.
int32_t buildSceneSounds(VirtualVideoObj& project);

// Builds the music, the streams and the sound of the videos that QZBuildScene has seen. A file that
// cannot be opened is left out, and tried again by the next build.
int32_t QZBuildAudio(VirtualVideoObj& project);

// The same for an export, which fails for such a file rather than lack its sound.
int32_t buildAllAudio(VirtualVideoObj& project);

// Builds the image captions that are new or have changed.
int32_t buildImageCaptions(VirtualVideoObj& project);

// Moves the end of each image caption that the host gave none to where the rest of the project ends.
int32_t followProjectEnd(VirtualVideoObj& project);
// The same at once in a preview; elsewhere the next build does it.
int32_t followProjectEndInPreview(VirtualVideoObj& project);
// Where the project ends by its records, built or not: scenes, image and text captions, and music.
int64_t recordedEnd(VirtualVideoObj& project);

// The transitions, the scenes and the image captions.
int32_t buildAllPictures(VirtualVideoObj& project);

// While edits reach the engine at once, places again each still that was replaced since it was described. The engine
// reads a replaced still's pixels by itself, but the box that they fill is the build's to give.
int32_t placeReplacedStills(VirtualVideoObj& project);

// One normal, picture-in-picture or effect scene.
int32_t QZAddNormalGroup(VirtualVideoObj& project, Scene& scene);

// One overlay or sticker scene.
int32_t QZAddOverlayGroup(VirtualVideoObj& project, Scene& scene);

// One scene of any kind, with the transitions that it changes.
int32_t buildOneScene(VirtualVideoObj& project, Scene& scene);

// One image-caption scene, and the removal of its elements so that it can be built anew.
int32_t QZBuildCaptionGroup(VirtualVideoObj& project, Scene& scene);
int32_t QZClearSceneGroupElements(VirtualVideoObj& project, Scene& scene);

// One media of a scene that has its group, from `start` to `end` inside it; two zeros are all of it.
int32_t QZBuildGroupElement(VirtualVideoObj& project, Scene& scene, Media& media, int64_t start, int64_t end);

// The same for a media of any kind of scene, over the span that its timeline gives it.
int32_t placeMedia(VirtualVideoObj& project, Scene& scene, Media& media);

// Takes a media, or a scene with all its media, out of the engine's timeline.
int32_t unbuildMedia(VirtualVideoObj& project, Scene& scene, Media& media);
int32_t unbuildScene(VirtualVideoObj& project, Scene& scene);

// Applies a normal scene's background to its media and builds them.
int32_t QZBuildSceneBackground(VirtualVideoObj& project, Scene& scene);

}  // namespace tervyn
