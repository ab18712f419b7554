// How scenes join and leave a project. All of these need the project's edit lock.
#pragma once

#include <memory>
#include <optional>

#include "core/project.h"

namespace tervyn {

// Hands a scene to the project (an image caption to its own list) and builds it into a running
// preview. A scene whose build fails stays in the project.
int32_t addScene(VirtualVideoObj& project, std::shared_ptr<Scene> scene);

// The same for a scene that the library has just made: on failure it is deleted, and the result is
// null with the code in the last-error slot.
QZScene* addOwnScene(VirtualVideoObj& project, std::shared_ptr<Scene> scene);

// Takes a scene, added or not, out of the engine and its project, and releases it with its media.
int32_t deleteScene(Scene& scene);

// The same for the project's scenes of one kind, or for all but its image captions. It stops at a failure.
int32_t deleteScenes(VirtualVideoObj& project, std::optional<SceneKind> kind = {});

// Puts a scene on a layer level and brings its media's filter lists up to date.
int32_t changeSceneLevel(Scene& scene, int32_t level);

// Rebuilds the filter lists of a scene's media, which carry its span, level, tag and background.
int32_t updateSceneFilters(Scene& scene);

}  // namespace tervyn
