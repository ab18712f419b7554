/*
 * Serves numbered cameras through C functions, with a Camera object behind the opaque handle.
 * Opening looks the number up in the current device list, agrees on a capture format and starts
 * the device. A frame request then decodes what the device has to a four-byte image, scales it and
 * stores it bottom row first in one buffer that the handle owns. That buffer outlives the request,
 * so a request that brings nothing new returns the previous picture.
 */
#include <libyuv.h>
#include <linux/videodev2.h>

#include <memory>

#include "modules/camera/capture_device.h"
#include "platform/image_file.h"
#include "platform/text.h"
#include "tervyn_base/modules.h"

namespace tervyn {
namespace {

constexpr int kFirstPictureTimeoutMs = 1000;

// Turns whatever a device delivers into pictures of the size and depth that were asked for.
class Camera {
public:
    Camera(const std::string& path, PixelSize size, int bytesPerPixel)
        : device_(path), size_(size), bytesPerPixel_(bytesPerPixel) {}

    // Compressed pictures come first: over USB they are the only large ones at a full frame rate.
    bool start() {
        for (const uint32_t fourcc : {V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_YUYV}) {
            const auto format = device_.requestFormat(fourcc, size_.width, size_.height);
            // A V4L2 driver may answer with another format or size than requested. Another format
            // is skipped, since decode() goes by the fourcc; another size is fine, because
            // newestPicture() scales.
            if (!format || format->fourcc != fourcc || !isSaneImageSize(format->width, format->height)) continue;
            format_ = *format;
            return device_.start();
        }
        return false;
    }

    const uint8_t* newestPicture() {
        // Only a camera without a stored picture passes a waiting time; later calls pass 0.
        device_.takeNewest(picture_.empty() ? kFirstPictureTimeoutMs : 0, [this](std::span<const uint8_t> bytes) {
            if (const auto image = decode(bytes)) store(scaledImage(*image, size_.width, size_.height));
        });
        return picture_.empty() ? nullptr : picture_.data();
    }

    int stride() const { return size_.width * bytesPerPixel_; }

private:
    std::optional<Image> decode(std::span<const uint8_t> bytes) const {
        if (format_.fourcc == V4L2_PIX_FMT_MJPEG) return decodeImage(bytes);
        const size_t rows = format_.height;
        // YUYV takes two bytes a pixel: 640 x 480 needs a stride of at least 1280 and, at that
        // stride, 614400 bytes. A shorter buffer yields no image.
        if (format_.stride < 2 * format_.width || bytes.size() < rows * format_.stride) return std::nullopt;
        Image image{format_.width, format_.height};
        image.pixels.resize(rows * image.stride());
        libyuv::YUY2ToARGB(bytes.data(), format_.stride, image.pixels.data(), image.stride(), image.width,
                           image.height);
        return image;
    }

    void store(const Image& image) {
        picture_.resize(static_cast<size_t>(stride()) * size_.height);
        // In memory both libyuv formats put blue first, with four or three bytes a pixel.
        const auto convert = bytesPerPixel_ == kBytesPerPixel ? libyuv::ARGBCopy : libyuv::ARGBToRGB24;
        // A negative height writes the bottom row first.
        convert(image.pixels.data(), image.stride(), picture_.data(), stride(), size_.width, -size_.height);
    }

    CaptureDevice device_;
    // Set by start(); decode() reads it to interpret the bytes.
    CaptureFormat format_;
    PixelSize size_;
    int bytesPerPixel_;
    std::vector<uint8_t> picture_;
};

// An empty path, which no device opens, when there is no such camera.
std::string devicePath(int32_t index) {
    const auto cameras = CaptureDevice::list();
    return index >= 0 && index < std::ssize(cameras) ? cameras[index] : "";
}

}  // namespace
}  // namespace tervyn

using namespace tervyn;

int32_t GetCameraCount() {
    return static_cast<int32_t>(CaptureDevice::list().size());
}

int32_t GetCameraAttr(int32_t index, CameraAttr* attributes) {
    const CaptureDevice device(devicePath(index));
    const auto name = device.name();
    const auto format = device.format();
    // On failure the caller's structure stays untouched.
    if (!attributes || !name || !format) return 0;
    *attributes = {.width = format->width, .height = format->height};
    setFieldText(attributes->name, *name);
    return 1;
}

void* CameraOpen(int32_t index, int32_t width, int32_t height, int32_t bitsPerPixel) {
    if (!isSaneImageSize(width, height) || (bitsPerPixel != 24 && bitsPerPixel != 32)) return nullptr;
    auto camera = std::make_unique<Camera>(devicePath(index), PixelSize{width, height}, bitsPerPixel / 8);
    // The caller now owns the camera and gives it back through CameraClose.
    return camera->start() ? camera.release() : nullptr;
}

// An exception while decoding or storing ends here as a null picture.
const uint8_t* CameraGetFrame(void* handle, int32_t* stride) try {
    auto* camera = static_cast<Camera*>(handle);
    if (!camera || !stride) return nullptr;
    *stride = camera->stride();
    return camera->newestPicture();
} catch (const std::exception&) {
    return nullptr;
}

void CameraClose(void* handle) {
    delete static_cast<Camera*>(handle);
}
