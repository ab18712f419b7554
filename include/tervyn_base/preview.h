// Playing a slide against the engine's own clock. Frames and sound arrive through the preview
// callbacks, each on a thread of its own; none of these calls waits for a frame to be decoded.
#pragma once

#include "tervyn_base/base.h"

namespace tervyn {

constexpr int32_t kSlideStopped = 0;
constexpr int32_t kSlidePlaying = 1;
constexpr int32_t kSlidePaused = 2;

// Starts the preview's threads. The slide stays stopped and nothing is drawn.
TERVYN_BASE_API int32_t apiPreviewInit(Slide* slide);
// Plays from the current time, or from 0 after a playback that reached its end.
TERVYN_BASE_API int32_t apiPreview(Slide* slide);
// Takes effect at once; a slide that does not play stays as it is.
TERVYN_BASE_API int32_t apiPrewPause(Slide* slide);
// Fails on a stopped slide, without touching the last error.
TERVYN_BASE_API int32_t apiPrewConintue(Slide* slide);
// Stops, and goes back to 0 unless the end was reached. Waits for a running video callback, but
// not for the audio callback, from which it may be called.
TERVYN_BASE_API int32_t apiStopView(Slide* slide);
TERVYN_BASE_API int32_t apiGetSlidePlayStatus(Slide* slide);

// Moves to the time, clamped to the timeline, and draws it, also when stopped. Seeks that pile up
// are merged. With notify, QZ_MESSAGE_SEEK_DONE follows the frame.
TERVYN_BASE_API int32_t apiPreviewSeek2(Slide* slide, int64_t time, int32_t notify);
// Draws the current frame again, also when stopped.
TERVYN_BASE_API int32_t apiPrewRefresh(Slide* slide);
// While either is set no frame is delivered; clock and sound go on. Clearing the last refreshes.
TERVYN_BASE_API int32_t apiPrewFreezeFrame(Slide* slide, int32_t frozen);
TERVYN_BASE_API int32_t apiPreviewLock(Slide* slide, int32_t locked);

// 25 until set.
TERVYN_BASE_API int32_t apiSetPreviewFps(Slide* slide, double framesPerSecond);
// 0 for a null slide.
TERVYN_BASE_API int64_t apiGetCurrentPlaybackTime(Slide* slide);

}  // namespace tervyn
