// Work on single files: probing, media snapshots, wave points and reversal.
#pragma once

#include "tervyn/media_info.h"
#include "tervyn/playback_types.h"
#include "tervyn_base/base.h"

namespace tervyn {

// The fields mean what those of QZAudioInfo and QZVideoInfo do.
struct EngineAudioInfo {
    char codecName[128];
    int32_t channels;
    int32_t sampleRate;
    int32_t bitRate;
};
static_assert(sizeof(EngineAudioInfo) == 140);

struct EngineVideoInfo {
    char codecName[128];
    int32_t width;
    int32_t height;
    int32_t bitRate;
    double frameRate;
    double aspectRatio;
    uint8_t reserved[8];
    int32_t rotation;
    char profile[68];
};
static_assert(sizeof(EngineVideoInfo) == 240 && offsetof(EngineVideoInfo, frameRate) == 144 &&
              offsetof(EngineVideoInfo, rotation) == 168);
static_assert(sizeof(QZAudioInfo) == 528 && offsetof(QZAudioInfo, channels) == 132);
static_assert(sizeof(QZVideoInfo) == 552 && offsetof(QZVideoInfo, width) == 132 &&
              offsetof(QZVideoInfo, aspectRatio) == 152 && offsetof(QZVideoInfo, rotation) == 160);

// Probes a file; each result may be null. The duration is that of the video when there is one,
// and 0 for a still picture.
TERVYN_BASE_API int32_t apiGetMediaInfo(const char* path, int64_t* duration, EngineAudioInfo* audio,
                                        EngineVideoInfo* video);

// An open file to take frames from. Used by one thread at a time.
struct MediaReader;
TERVYN_BASE_API MediaReader* MediaOpen(const char* path);
TERVYN_BASE_API int32_t MediaGetInfo(MediaReader* reader, EngineAudioInfo* audio, EngineVideoInfo* video);
// 0 for a null reader.
TERVYN_BASE_API int64_t MediaGetDuration(MediaReader* reader);
// When enabled, MediaSnapshot steps through the file: it takes the first frame later than *time
// (start with INT64_MIN) and returns 0 when there is none.
TERVYN_BASE_API int32_t MediaSetMoreTrialerTimeNotifyStauts(MediaReader* reader, int32_t enabled);
// Writes the frame for *time, upright and scaled to width x height, as BGRA with straight alpha,
// and stores that frame's own time. The mode is a QZ_SNAPSHOT_ value.
TERVYN_BASE_API int32_t MediaSnapshot(MediaReader* reader, int64_t* time, int32_t width, int32_t height,
                                      uint8_t* pixels, int32_t mode);
TERVYN_BASE_API void MediaClose(MediaReader* reader);

// Divide the sound from start to end (0: the file's end) into count equal spans and write one
// value for each: its peak (0 to 1), or its RMS level in dB below full scale (-100 for silence).
TERVYN_BASE_API int32_t apiCreateAudioWavePoint(const char* path, int64_t start, int64_t end, int32_t count,
                                                float* values);
TERVYN_BASE_API int32_t apiCreateAudioDBPoint(const char* path, int64_t start, int64_t end, int32_t count,
                                              float* values);

// A job that writes a copy of a video with picture and sound reversed. A setting of 0 keeps the
// input's value or the default.
struct MediaReverse;
TERVYN_BASE_API MediaReverse* apiMediaReverseCreate();
TERVYN_BASE_API int32_t apiMediaReverseSetInputFile(MediaReverse* job, const char* path);
TERVYN_BASE_API int32_t apiMediaReverseSetCutTime(MediaReverse* job, int64_t start, int64_t end);
// The memory for frames that wait their turn; 256 MiB by default.
TERVYN_BASE_API int32_t apiMediaReverseSetMaxCacheSize(MediaReverse* job, int64_t bytes);
TERVYN_BASE_API int32_t apiMediaReverseSetOutputSize(MediaReverse* job, int32_t width, int32_t height);
TERVYN_BASE_API int32_t apiMediaReverseSetOutputPath(MediaReverse* job, const char* path);
TERVYN_BASE_API int32_t apiMediaReverseSetFps(MediaReverse* job, double framesPerSecond);
TERVYN_BASE_API int32_t apiMediaReverseSetVideoBitrate(MediaReverse* job, int32_t bitsPerSecond);
TERVYN_BASE_API int32_t apiMediaReverseSetEnocdeThreads(MediaReverse* job, int32_t threads);
// Starts the job on its own thread. An output that is the input file fails with kind 6.
TERVYN_BASE_API int32_t apiMediaReverseEncode(MediaReverse* job);
// 0 to 1000, the last once the file is in place; an error code after a failure or a stop.
TERVYN_BASE_API int32_t apiMediaReverseGetProgress(MediaReverse* job);
// Both wait for the job's thread. A stopped job leaves no file.
TERVYN_BASE_API int32_t apiMediaReverseStop(MediaReverse* job);
TERVYN_BASE_API int32_t apiMediaReverseClose(MediaReverse* job);

}  // namespace tervyn
