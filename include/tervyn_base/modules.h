// The entry points of the optional modules that the library loads from beside itself.
#pragma once

#include <cstdint>

namespace tervyn {

struct CameraAttr {
    char name[256];
    int32_t width;
    int32_t height;
};

}  // namespace tervyn

extern "C" {

// libQZExif.so: the clockwise turn that shows a picture file upright: 0, 90, 180 or 270 degrees.
int32_t apiGetImageOriginalAngle(const char* path);
// libQZExif.so: 1 when the picture, once turned, is also to be mirrored left to right; else 0.
int32_t apiGetImageOriginalMirror(const char* path);

// libLenvix.so. Cameras are numbered from 0; a handle belongs to one thread at a time.
int32_t GetCameraCount();
// Gives a camera's name and its present picture size; 1, or 0 when there is no such camera.
int32_t GetCameraAttr(int32_t index, tervyn::CameraAttr* attributes);
// Starts capturing pictures of exactly this size with 24 or 32 bits a pixel; null on failure.
void* CameraOpen(int32_t index, int32_t width, int32_t height, int32_t bitsPerPixel);
// The newest picture, blue first and bottom row first, valid until the next call; null when there is none yet.
const uint8_t* CameraGetFrame(void* camera, int32_t* stride);
void CameraClose(void* camera);

// Ossavel/libMattora.so. Each media has its own instance, which one thread uses at a time; null on failure.
void* apiCreateMtora(int32_t mode, const char* configuration);
// Writes the subject's matte into the alpha of packed blue-green-red-alpha pixels: top row first, straight alpha.
int32_t apiMtora(void* instance, uint8_t* pixels, int32_t width, int32_t height);
void apiCloseMtora(void* instance);
}
