// What every part of the media engine's interface shares.
//
// Unless a function says otherwise: it returns 1 on success and a negative code (error_code.h) on
// failure, or null in place of a handle; a failure also becomes apiSlideGetLastError(); times are
// microseconds; paths are UTF-8; blocks passed by pointer are copied and stay the caller's; and it
// may be called from any thread, also while the slide plays or exports.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#define TERVYN_BASE_API extern "C"

namespace tervyn {

// A timeline with its preview and its export.
struct Slide;

// Objects of a slide. A handle whose object is gone is refused; it is never followed.
struct SlideGroup;
struct SlideElement;
struct SlideSource;
struct SlideNode;
struct SlideAudio;

// Edges in pixels. What an all-zero rectangle stands for is said where one is used.
struct PixelRect {
    float left;
    float top;
    float right;
    float bottom;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool isZero() const { return *this == PixelRect{}; }
    bool operator==(const PixelRect&) const = default;
};

// What a frame element holds. The picture kinds are also the pixel formats of the interface.
enum class ElementKind : int32_t {
    FourByte = 1000,  // another name of Bgra
    Nv12 = 1002,      // a luma plane and a half-size plane of interleaved U and V
    Nv21 = 1003,
    Rgba = 1004,
    Bgra = 1005,
    MainPicture = 1007,  // the picture composed so far
    Group = 1009,        // the picture of the members that follow
    Hardware = 1010,     // a frame in CUDA device memory
    RgbaOrI420 = 1011,   // asked of the encode callback: Rgba, or I420 where the frame allows it (see slide.h)
};

// Levels of the log callback.
constexpr int32_t kEngineLogError = 16;
constexpr int32_t kEngineLogWarning = 24;
constexpr int32_t kEngineLogInfo = 32;
constexpr int32_t kEngineLogDebug = 40;

using EngineLogCallback = void (*)(void* context, int32_t level, const char* format, va_list arguments);

// A zero-filled block, or null.
TERVYN_BASE_API void* QZMemAlloc(size_t size);
TERVYN_BASE_API void QZMemFree(void* block);

// Receives the lines of the engine and of FFmpeg, for the whole process. Null silences them.
TERVYN_BASE_API void apiSetLogCallback(EngineLogCallback callback);

// The last failure of any engine call or export in the process, or 0. It is cleared whenever a
// slide is created or a preview, snapshot or export starts.
TERVYN_BASE_API int32_t apiSlideGetLastError();

// 1 when the path names an existing file or folder, else 0.
TERVYN_BASE_API int32_t apiIsFileExist(const char* path);

// The largest rectangle of the shape aspectWidth : aspectHeight, centred in width x height.
// All zero when an argument is not positive.
TERVYN_BASE_API PixelRect apiGetClipRect(float width, float height, float aspectWidth, float aspectHeight);
TERVYN_BASE_API PixelRect apiGetClipRect2(float width, float height, double aspectRatio);

}  // namespace tervyn
