// Still pictures: the image cache, pixel helpers and the PNG, APNG and WebP readers.
// Pixels are BGRA with straight alpha, top row first and without padding, unless said otherwise.
#pragma once

#include "tervyn_base/base.h"

namespace tervyn {

struct ImageCacheEntry {
    char path[1024];  // the key
    int32_t sourceWidth;
    int32_t sourceHeight;
    int32_t width;  // of the pixels
    int32_t height;
    uint8_t* pixels;
    int32_t size;  // bytes
    int32_t reserved0;
    int32_t premultiplied;
    uint8_t reserved1[12];
};
static_assert(sizeof(ImageCacheEntry) == 1072 && offsetof(ImageCacheEntry, pixels) == 1040 &&
              offsetof(ImageCacheEntry, premultiplied) == 1056);

// The process-wide cache drops its least recently used entries when it outgrows its limit, and an entry whose path
// no longer leads to the file that it had when the entry was pushed.

// Copies the entry and its pixels, replacing an entry of the same path.
TERVYN_BASE_API int32_t QZImageCachePush(const ImageCacheEntry* entry);
// The entry of the path, or null. It stays valid, even when the cache drops it, until the calling
// thread's next successful search.
TERVYN_BASE_API const ImageCacheEntry* QZImageCacheSearch(const char* path);
TERVYN_BASE_API int64_t QZImageCacheGetCahcedSize();
// Drops entries until at least that many bytes are gone or none is left.
TERVYN_BASE_API void QZImageCacheFree(int64_t bytes);
TERVYN_BASE_API void QZImageCacheClear();

// Multiplies the colours by their alpha, in place.
TERVYN_BASE_API int32_t apiPremultipliedBGRA(int32_t width, int32_t height, int32_t stride, uint8_t* pixels);
// Resamples 32-bit pixels of any channel order. A stride of 0 stands for width x 4.
TERVYN_BASE_API int32_t apiStretchRGB32(int32_t sourceWidth, int32_t sourceHeight, const uint8_t* source,
                                        int32_t sourceStride, int32_t width, int32_t height, uint8_t* destination,
                                        int32_t stride);

// The first frame of a WebP file, scaled to width x height.
TERVYN_BASE_API int32_t apiWebpGetSingleFrameBuff(const char* path, int32_t width, int32_t height, uint8_t* pixels);

// A decoded picture file. Its pixels are BGRA too.
struct PngImage;
TERVYN_BASE_API PngImage* pngLoad(const char* path);
TERVYN_BASE_API int32_t pngGetWidth(const PngImage* image);
TERVYN_BASE_API int32_t pngGetHeight(const PngImage* image);
TERVYN_BASE_API int32_t pngGetPitch(const PngImage* image);
TERVYN_BASE_API const uint8_t* pngGetData(const PngImage* image);
TERVYN_BASE_API void pngClose(PngImage* image);

// The frames of an animated PNG, in order; animated WebP and GIF files are read alike.
// A still picture has one frame. A reader is used by one thread at a time.
struct ApngReader;
TERVYN_BASE_API int32_t apiApngGetMediaInfo(const char* path, int32_t* width, int32_t* height, int32_t* frameCount,
                                            int64_t* duration);
TERVYN_BASE_API ApngReader* apiApngLoad(const char* path);
// Writes the next frame, scaled to width x height, and its time. 0 after the last one.
TERVYN_BASE_API int32_t apiApngReadNextFrame(ApngReader* reader, int32_t width, int32_t height, uint8_t* pixels,
                                             int64_t* time);
TERVYN_BASE_API void apiApngClose(ApngReader* reader);

}  // namespace tervyn
