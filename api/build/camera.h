#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "core/media.h"
#include "platform/image_file.h"
#include "platform/module.h"
#include "tervyn_base/modules.h"

namespace tervyn {

// The camera module and the camera that a media has opened through it. Engine threads fetch its
// frames, so it must outlive the media's source.
class Camera {
public:
    // Without the module there simply is no camera to open.
    Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    ~Camera();

    // Opens the media's camera unless it is open, and gives a media without a size the camera's.
    bool open(Media& media);

    // A CameraFrameCallback whose user pointer is a Camera.
    static int32_t frameCallback(uint8_t* pixels, int32_t width, int32_t height, void* camera);

private:
    int32_t choose(Media& media) const;
    int32_t copyFrame(uint8_t* pixels, int32_t width, int32_t height);

    Module module_;
    decltype(GetCameraCount)* count_;
    decltype(GetCameraAttr)* attributes_;
    decltype(CameraOpen)* open_;
    decltype(CameraGetFrame)* getFrame_;
    decltype(CameraClose)* close_;
    void* handle_ = nullptr;

    std::mutex frameMutex_;  // a preview and an export may ask at the same time
    std::vector<uint8_t> converted_;
};

// Gives a camera media its module, once. Always 1.
int32_t QZLoadCameraModule(Media& media);

}  // namespace tervyn
