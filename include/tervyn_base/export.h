// Writing a slide to a file, and single frames of it, both drawn by the encode callback.
// Settings count from the next apiEditMedia on. The path's extension chooses the container and,
// unless they are set, codecs that fit it: H.264 and AAC where it can hold them.
#pragma once

#include "tervyn_base/base.h"

namespace tervyn {

// The progress of an export whose file is complete and in place.
constexpr int32_t kProgressComplete = 1000;

TERVYN_BASE_API int32_t apiSetOutPath(Slide* slide, const char* path);
// FFmpeg encoder or codec names; empty for the default. A missing encoder fails apiEditMedia.
TERVYN_BASE_API int32_t apiSetVideoCodec(Slide* slide, const char* name);
TERVYN_BASE_API int32_t apiSetAudioCodec(Slide* slide, const char* name);
TERVYN_BASE_API int32_t apiSetVideoProfile(Slide* slide, const char* name);
// 0 leaves the rate to the encoder.
TERVYN_BASE_API int32_t apiSetVideoBitrate(Slide* slide, int32_t bitsPerSecond);
TERVYN_BASE_API int32_t apiSetAudioBitrate(Slide* slide, int32_t bitsPerSecond);
// The frame rate of every export, not only of a GIF; 25 until set.
TERVYN_BASE_API int32_t apiSetGifFps(Slide* slide, double framesPerSecond);
// The longest time between key frames; 0 leaves it to the encoder.
TERVYN_BASE_API int32_t apiSetKeyFrameTime(Slide* slide, int64_t interval);
// Exports only this range of the timeline; an end of 0 is the timeline's.
TERVYN_BASE_API int32_t apiSetLimitOutTime(Slide* slide, int64_t start, int64_t end);
// Makes the exported picture wider and higher by so many black pixels, half on each side.
TERVYN_BASE_API int32_t apiSetFrameAppendBlackSize(Slide* slide, int32_t width, int32_t height);
// Puts the index of an MP4 or MOV file in front of its data.
TERVYN_BASE_API int32_t apiSetOptimizeForNet(Slide* slide);
// The encoder's threads, for the next apiEditMedia only; 0 chooses by the machine.
TERVYN_BASE_API int32_t apiSetTasksThreads(Slide* slide, int32_t threads);
// Accepted; the work stays in software and in this process.
TERVYN_BASE_API int32_t apiEnableHWEncoder(Slide* slide, int32_t enabled);
TERVYN_BASE_API int32_t apiEnableHWDecoder(Slide* slide, int32_t enabled);
TERVYN_BASE_API int32_t apiEditMediaUseAgentProcess(Slide* slide);

// Checks the inputs, opens the output under a temporary name and starts the export's threads. An output that is
// one of the slide's files, under any name, fails with kind 6.
// It ends with a QZ_MESSAGE_EXPORT_ message and may then be started again.
TERVYN_BASE_API int32_t apiEditMedia(Slide* slide);
// 0 to kProgressComplete, or an error code once the export has failed or was stopped.
TERVYN_BASE_API int32_t apiEditProgress(Slide* slide);
// 1 from a successful apiEditMedia until its export has ended, else 0.
TERVYN_BASE_API int32_t apiEditMediaIsRunning(Slide* slide);
TERVYN_BASE_API int32_t apiEditMediaPause(Slide* slide);
TERVYN_BASE_API int32_t apiEditMediaContinue(Slide* slide);
// Waits until the encode callback is no longer called, and leaves the target as it was.
TERVYN_BASE_API int32_t apiStopEdit(Slide* slide);

// Has the encode callback draw the frame of that time, clamped to the timeline, into
// width x height RGBA pixels, on the calling thread. The first keeps its decoders open for the
// next snapshot; the second closes them.
TERVYN_BASE_API int32_t apiGetSnapShot(Slide* slide, int64_t time, int32_t width, int32_t height, uint8_t* pixels);
TERVYN_BASE_API int32_t apiGetSnapShotEx(Slide* slide, int64_t time, int32_t width, int32_t height, uint8_t* pixels);
// Makes a snapshot that is still decoding fail, and closes the decoders of snapshots.
TERVYN_BASE_API int32_t apiStopSnapshot(Slide* slide);

}  // namespace tervyn
