#pragma once

#include <vector>

#include "doodle/brush/color_space.h"
#include "doodle/brush/shared.h"
#include "render/base/color.h"
#include "render/base/geometry.h"
#include "render/gl/texture_2d.h"

namespace tervyn {

class NodeRenderer;

// A cursor over the pixels of a paint device, which must outlive it.
class KisRandomAccessor2 {
public:
    KisRandomAccessor2(uint8_t* data, int32_t width, int32_t height, uint32_t bytesPerPixel)
        : data_(data), pixel_(data), previous_(data), width_(width), height_(height), bytesPerPixel_(bytesPerPixel) {}

    // A place outside the device leaves the cursor where it is.
    void moveTo(int32_t column, int32_t row) {
        if (column < 0 || row < 0 || column >= width_ || row >= height_) return;
        column_ = column;
        row_ = row;
        previous_ = pixel_;
        pixel_ = data_ + (static_cast<size_t>(row) * width_ + column) * bytesPerPixel_;
    }

    uint8_t* pixel() const { return pixel_; }
    uint8_t* previousPixel() const { return previous_; }
    int32_t column() const { return column_; }
    int32_t row() const { return row_; }
    uint32_t bytesPerPixel() const { return bytesPerPixel_; }

private:
    uint8_t* data_;
    uint8_t* pixel_;
    uint8_t* previous_;
    int32_t width_;
    int32_t height_;
    uint32_t bytesPerPixel_;
    int32_t column_ = 0;
    int32_t row_ = 0;
};

// Pixels that live in a texture, which strokes paint into, and in a buffer, which fills read and write. The two are
// brought into step on demand. GL thread only.
class KisPaintDevice : public KisShared {
public:
    KisPaintDevice(const KisColorSpace& colorSpace, int32_t width, int32_t height, bool allocate = true);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const KisColorSpace& colorSpace() const { return colorSpace_; }
    // Whether it has no buffer.
    bool isEmpty() const { return data_.empty(); }
    // The y of a fill's seed then counts from the last row.
    bool isBottomUp() const { return bottomUp_; }
    void setBottomUp(bool bottomUp) { bottomUp_ = bottomUp; }

    // Has no GL object until it is drawn into or uploaded.
    Texture2D& texture() const { return *texture_; }
    // Tells the device that its texture was drawn into.
    void markChanged() { needsReadback_ = true; }
    bool uploadTexture();

    // Reads a changed texture back first.
    KisRandomAccessor2 openAccessor();
    // A one-byte pixel gives opaque grey, and a device without a buffer opaque black.
    Color4B pixelAt(Vec2 point);

    // A device without a buffer whose texture is a copy of this one's.
    IntrusivePtr<KisPaintDevice> copyOnGpu(NodeRenderer& renderer) const;

private:
    const KisColorSpace& colorSpace_;
    int32_t width_;
    int32_t height_;
    AutoPtr<Texture2D> texture_;
    std::vector<uint8_t> data_;  // in the texture's row order
    bool needsReadback_ = false;
    bool bottomUp_ = false;
};

// An opacity for each pixel.
class KisPixelSelection final : public KisPaintDevice {
public:
    KisPixelSelection(int32_t width, int32_t height) : KisPaintDevice(AlphaColorSpace::instance(), width, height) {}
};

}  // namespace tervyn
