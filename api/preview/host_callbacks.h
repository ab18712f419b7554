// The way from the render thread and the media engine to the host's callbacks.
#pragma once

#include "core/project.h"
#include "pipeline/threads/render_object.h"

namespace tervyn {

// The frame sink of an off-screen preview.
void CB_QZ_PLAYBACK_DATA_IMP(const PreviewFrame& frame, VirtualVideoObj& project);

// The media engine's message and preview-sound callbacks; the user pointer is the project.
int32_t CB_TERVYN_MESSAGE_IMP(int32_t type, int32_t value, void* user);
int32_t callback_preview_audio(int32_t byteCount, const uint8_t* samples, void* user);

// Starts those of the draw-video and message threads that the host's callbacks ask for and that do not run yet.
void startCallbackThreads(VirtualVideoObj& project);

// Whether the calling thread is the engine's sound thread, inside a callback of the host.
bool isInsideAudioCallback();

}  // namespace tervyn
