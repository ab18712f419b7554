// What the life of a project needs from its preview and export.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "core/project.h"

namespace tervyn {

struct OpenglCtx;

// Null while no preview renders.
std::shared_ptr<OpenglCtx> previewRenderObject(VirtualVideoObj& project);

// The preview's and the export's render object, as far as they exist. Neither starts while the edit lock is held.
std::vector<std::shared_ptr<OpenglCtx>> renderObjects(VirtualVideoObj& project);

// Whether an export or an off-screen snapshot has started its render thread.
bool hasExportRenderThread(VirtualVideoObj& project);

// The teardown steps below run in this order, with `exiting` set and without the edit lock.

// Whether the project has a draw-video callback, and one of its callback threads is still busy after 200 ms;
// also whether the caller is itself inside a callback that the teardown would wait for.
bool QZCheckEventTimeOut(VirtualVideoObj& project);

// Stops the preview and any export, and ends their render objects and threads.
void stopRendering(VirtualVideoObj& project);
// Has their render threads draw nothing more, for a teardown that follows later. It waits for the frame that is
// being drawn, but not for a host's callback that the frame is in, and from a render thread it waits for nothing.
void stopDrawing(VirtualVideoObj& project);
// The first half of that: the engine sends no more frames, but the render threads stay.
void stopFrames(VirtualVideoObj& project);

// Closes the audio device and ends the callback threads, waiting at most `timeout` for each.
// False when one is still running; it then keeps the project's record alive by itself.
bool stopHostCallbacks(VirtualVideoObj& project, std::optional<std::chrono::milliseconds> timeout);

}  // namespace tervyn
