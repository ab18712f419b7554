// Turns the transitions that QZBuildTransition has paired into groups and elements.
#pragma once

#include "core/project.h"

namespace tervyn {

enum class Side { Incoming, Outgoing };

// Builds the transitions that are missing, and removes or builds anew those whose settings or
// scenes have changed. Scenes without a group are left alone.
int32_t wireTransitions(VirtualVideoObj& project);

// Pairs and wires again after a change of the scenes.
int32_t updateTransitions(VirtualVideoObj& project);

// Takes one side of a scene's transitions out of the engine's timeline.
int32_t QZClearSceneTransition(VirtualVideoObj& project, Scene& scene, Side side);

}  // namespace tervyn
