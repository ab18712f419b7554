/*
 * Keeps an image both as a GL texture and as a byte buffer sized from that texture. Drawing marks
 * the device changed, and the next accessor then reads the texture back into the buffer. Writes
 * made through an accessor reach the texture when uploadTexture is called.
 */
#include "doodle/brush/paint_device.h"

#include "doodle/brush/brush_math.h"
#include "doodle/canvas_gl.h"
#include "render/base/log_print.h"
#include "render/gl/frame_readback.h"

namespace tervyn {
namespace {

constexpr uint8_t kOpaque = 255;

GLenum textureFormatOf(const KisColorSpace& colorSpace) {
    switch (colorSpace.bytesPerPixel()) {
        case 1: return GL_ALPHA;
        case 3: return GL_RGB;
        default: return GL_RGBA;
    }
}

}  // namespace

// Members are initialised in declaration order, and that order matters: the clamped size feeds the
// texture, whose byte size feeds the buffer.
KisPaintDevice::KisPaintDevice(const KisColorSpace& colorSpace, int32_t width, int32_t height, bool allocate)
    : colorSpace_(colorSpace),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      texture_(makeRef<Texture2D>(width_, height_, textureFormatOf(colorSpace))),
      data_(allocate ? texture_->byteSize() : 0) {}

// Sends the buffer as it stands. After drawing, open an accessor first, or stale bytes replace the
// strokes.
bool KisPaintDevice::uploadTexture() {
    if (isEmpty()) {
        LogPrint(Severity::Debug, kLogTag, "uploadTexture while empty bound.");
        return false;
    }
    return texture_->UploadTexturePixels(data_.data(), data_.size());
}

KisRandomAccessor2 KisPaintDevice::openAccessor() {
    if (isEmpty()) return {nullptr, 0, 0, colorSpace_.bytesPerPixel()};
    // The exchange clears the flag, so opening again without new drawing costs no readback.
    if (std::exchange(needsReadback_, false) && texture_->hasPixels()) {
        const FrameBufferState target = FrameBufferState::current();
        if (!texture_->readPixels(data_.data(), data_.size())) ReadFramePixels(*texture_, data_.data(), data_.size());
        target.restore();
    }
    return {data_.data(), width_, height_, colorSpace_.bytesPerPixel()};
}

Color4B KisPaintDevice::pixelAt(Vec2 point) {
    if (isEmpty()) return {0, 0, 0, kOpaque};
    KisRandomAccessor2 accessor = openAccessor();
    // A point outside yields the pixel at column 0, row 0, where a fresh cursor stands.
    accessor.moveTo(brush_math::truncate(point.x), brush_math::truncate(point.y));
    const uint8_t* pixel = accessor.pixel();
    if (accessor.bytesPerPixel() == 1) return {*pixel, *pixel, *pixel, kOpaque};
    return {pixel[0], pixel[1], pixel[2], accessor.bytesPerPixel() > 3 ? pixel[3] : kOpaque};
}

IntrusivePtr<KisPaintDevice> KisPaintDevice::copyOnGpu(NodeRenderer& renderer) const {
    auto copy = makeIntrusive<KisPaintDevice>(colorSpace_, width_, height_, false);
    const RenderTargetScope target(renderer);
    copyPixels(*texture_, copy->texture());
    return copy;
}

}  // namespace tervyn
