#include "api/build/camera.h"

#include <libyuv.h>

#include "api/guard.h"
#include "core/log.h"
#include "platform/text.h"

namespace tervyn {
namespace {

constexpr int32_t kPackedPixelBytes = 3;

// A module may fill more than the fields that we read.
struct AttributeBlock {
    CameraAttr known;
    uint8_t rest[64];
};
static_assert(sizeof(AttributeBlock) == 328);

}  // namespace

Camera::Camera()
    : module_(Module::loadBesideLibrary("Lenvix.dll")),
      count_(module_.find<decltype(GetCameraCount)>("GetCameraCount")),
      attributes_(module_.find<decltype(GetCameraAttr)>("GetCameraAttr")),
      open_(module_.find<decltype(CameraOpen)>("CameraOpen")),
      getFrame_(module_.find<decltype(CameraGetFrame)>("CameraGetFrame")),
      close_(module_.find<decltype(CameraClose)>("CameraClose")) {}

Camera::~Camera() {
    if (!handle_ || !close_) return;
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) CameraClose line:%d", "~Camera", static_cast<void*>(this), __LINE__);
    close_(handle_);
}

bool Camera::open(Media& media) {
    if (handle_ || !open_) return handle_ != nullptr;
    const int32_t number = choose(media);
    if (number < 0 || !isSaneImageSize(media.width, media.height)) return false;
    for (const int32_t bitsPerPixel : {24, 32}) {
        if (!handle_) handle_ = open_(number, media.width, media.height, bitsPerPixel);
    }
    QZLogPrint(SdkLogLevel::Debug, "%s hCamera:%p", "QZBuildGroupElement", handle_);
    return handle_ != nullptr;
}

// The number of the first camera with the media's name or index.
int32_t Camera::choose(Media& media) const {
    const bool hasSize = media.width >= 1 && media.height >= 1;
    if ((hasSize && media.cameraIndex >= 0) || !count_ || !attributes_) return media.cameraIndex;

    const int32_t count = count_();
    for (int32_t number = 0; number < count; ++number) {
        AttributeBlock block{};
        attributes_(number, &block.known);
        const bool named = !media.cameraName.empty() && fieldText(block.known.name) == media.cameraName;
        if (!named && number != media.cameraIndex) continue;
        if (!hasSize) {
            media.width = block.known.width;
            media.height = block.known.height;
        }
        return number;
    }
    return -1;
}

int32_t Camera::frameCallback(uint8_t* pixels, int32_t width, int32_t height, void* camera) {
    return guarded([&] { return static_cast<Camera*>(camera)->copyFrame(pixels, width, height); });
}

// Frames come bottom row first. The half turn here and the flip of the media put them upright.
int32_t Camera::copyFrame(uint8_t* pixels, int32_t width, int32_t height) {
    const std::scoped_lock lock(frameMutex_);
    int32_t frameStride = 0;
    const uint8_t* frame = getFrame_ ? getFrame_(handle_, &frameStride) : nullptr;
    if (!frame) return 0;

    const int32_t stride = width * kBytesPerPixel;
    if (frameStride == width * kPackedPixelBytes) {
        converted_.resize(static_cast<size_t>(stride) * height);
        libyuv::RGB24ToARGB(frame, frameStride, converted_.data(), stride, width, height);
        frame = converted_.data();
    } else if (frameStride != stride) {
        return kOk;
    }
    libyuv::ARGBRotate(frame, stride, pixels, stride, width, height, libyuv::kRotate180);
    return kOk;
}

int32_t QZLoadCameraModule(Media& media) {
    if (!media.camera) media.camera = std::make_shared<Camera>();
    return kOk;
}

}  // namespace tervyn
