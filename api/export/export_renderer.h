#pragma once

#include "core/project.h"

namespace tervyn {

// Makes the project ready to draw the frames of an export or an off-screen snapshot: starts its export render thread
// if need be and installs the encode callback. Needs the edit lock.
int32_t startExportRenderer(VirtualVideoObj& project);

}  // namespace tervyn
