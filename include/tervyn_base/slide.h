// A slide and the callbacks through which it reaches its owner. Callbacks run on the engine's
// threads, or on the caller's where said, and never under the lock of the slide's model. Each
// receives the user pointer given with it; a null function removes it.
#pragma once

#include "tervyn_base/base.h"
#include "tervyn_base/frame.h"

namespace tervyn {

struct ImageDescription {
    int32_t sourceWidth;  // as stored, before the rotation
    int32_t sourceHeight;
    int32_t rotation;  // clockwise degrees that turn the picture upright
    int32_t width;     // of the pixels
    int32_t height;
    int32_t pixelFormat;
    int32_t size;     // bytes
    uint8_t* pixels;  // BGRA
    int32_t premultiplied;
};
static_assert(sizeof(ImageDescription) == 48 && offsetof(ImageDescription, pixels) == 32);

struct VideoDescription {
    int64_t duration;
    int32_t hasVideo;
    int32_t width;
    int32_t height;
    double frameRate;
    int32_t bitRate;
    double aspectRatio;
    int32_t rotation;
    int32_t reserved;
    int32_t hasAudio;
    int32_t sampleRate;
    int32_t channels;
};
static_assert(sizeof(VideoDescription) == 72 && offsetof(VideoDescription, aspectRatio) == 40 &&
              offsetof(VideoDescription, hasAudio) == 56);

constexpr int32_t kImageSizePass = 0;
constexpr int32_t kImagePixelPass = 1;

// Load-image: called with the size pass and then, on the same description, with the pixel pass,
// whose pixels come from QZMemAlloc and are released by the engine. When it fails or is not set,
// the engine decodes the file itself.
// Big-image: asked in previews for sources marked with apiSetMediaTryBigImage, whenever a frame
// must be drawn. Its pixels stay the callee's and are copied at once, on the same thread.
using LoadImageCallback = int32_t (*)(const char* path, int32_t pass, ImageDescription* description, void* user);

// Describes a file when a source or a sound is added, on the adding thread. Without this callback
// the engine probes the file itself.
using LoadVideoCallback = int32_t (*)(const char* path, VideoDescription* description, void* user);

// The type is a QZ_MESSAGE_ value; the value is the error code of a failure, else 0.
using MessageCallback = int32_t (*)(int32_t type, int32_t value, void* user);

using PreviewVideoCallback = int32_t (*)(FrameInfo* frame, void* user);

// Receives the mix as interleaved 16-bit samples, slightly ahead of the clock, in the slide's
// channel count and sample rate. (0, null) is the end of playback, also of a silent slide.
using PreviewAudioCallback = int32_t (*)(int32_t byteCount, const uint8_t* samples, void* user);

// Draws the frame into width x height x 4 bytes of the given format, top row first. The buffer is
// not cleared beforehand. A negative result fails the export or snapshot. One call at a time.
// Asked for RgbaOrI420, the callback may instead write the frame as I420 into the start of the
// same buffer (BT.601 in video range: the luma rows, then those of U and of V at half the size
// each way, all without padding) and return kEncodedAsI420; any other positive result means Rgba.
// It does so where the frame is one opaque video that covers it with nothing over it, which the
// encoder then takes without a conversion.
constexpr int32_t kEncodedAsI420 = 2;
using EncodeCallback = int32_t (*)(FrameInfo* frame, const ElementKind* pixelFormat, int32_t width, int32_t height,
                                   uint8_t* pixels, void* user);

TERVYN_BASE_API Slide* apiCreateSlide();
// Stops the preview and the export and waits for their threads; no callback follows. It may be
// called from the end-of-playback callback.
TERVYN_BASE_API int32_t apiCloseMediaEditor(Slide* slide);

TERVYN_BASE_API int32_t apiSetLoadImageCallback(Slide* slide, LoadImageCallback callback, void* user);
TERVYN_BASE_API int32_t apiSetLoadBigImageCallback(Slide* slide, LoadImageCallback callback, void* user);
TERVYN_BASE_API int32_t apiSetLoadVideoCallback(Slide* slide, LoadVideoCallback callback, void* user);
TERVYN_BASE_API int32_t apiSetMsgCallbak(Slide* slide, MessageCallback callback, void* user);
// Returns only when the previous video callback is no longer running.
TERVYN_BASE_API int32_t apiSetPreviewCallback(Slide* slide, PreviewVideoCallback video, PreviewAudioCallback audio,
                                              void* user);
TERVYN_BASE_API int32_t apiSetEncodeCallback(Slide* slide, EncodeCallback callback, void* user);

// The frame that display rectangles refer to, and the size of an export: 2 to 16384 pixels each
// way, 1280 x 720 until set.
TERVYN_BASE_API int32_t apiSetFrameSize(Slide* slide, int32_t width, int32_t height);
TERVYN_BASE_API int32_t apiGetFrameWidth(Slide* slide);
TERVYN_BASE_API int32_t apiGetFrameHeight(Slide* slide);

// The format of the mix from the next apiPreview or apiEditMedia on: 2 channels (1 to 8) at 44100 Hz until set.
TERVYN_BASE_API int32_t apiSetAudioChannels(Slide* slide, int32_t channels);
TERVYN_BASE_API int32_t apiSetAudioSamples(Slide* slide, int32_t sampleRate);

// A live slide is exported in real time, so that cameras and pushed streams keep their pace.
TERVYN_BASE_API int32_t apiSetLiveStreamMode(Slide* slide, int32_t enabled);

// The latest end of the slide's groups, sounds and captions; 0 for a null slide.
TERVYN_BASE_API int64_t apiGetTotalPlaybackTime(Slide* slide);
// Tells the slide where its owner's captions end.
TERVYN_BASE_API int32_t apiSetTextTimeline(Slide* slide, int64_t end);

// Copies the path of the last file that this slide failed to read (empty when none), cut to fit.
constexpr size_t kFailedPathSize = 1024;
TERVYN_BASE_API int32_t apiGetLoadFailedFilePath(Slide* slide, char path[kFailedPathSize]);

}  // namespace tervyn
