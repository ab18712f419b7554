#pragma once

#include "core/project.h"

namespace tervyn {

// Makes the project ready to draw the frames of an export or an off-screen snapshot: starts its export render thread
// if need be and installs the encode callback. Returns without waiting for the thread's context: when that cannot be
// made, each frame fails with kind 27. Needs the edit lock.
int32_t startExportRenderer(VirtualVideoObj& project);

}  // namespace tervyn
