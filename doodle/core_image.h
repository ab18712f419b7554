#pragma once

#include <span>
#include <vector>

#include "render/base/color.h"
#include "render/gl/texture_2d.h"

namespace tervyn {

enum class ColorType { Alpha = 1, PremultipliedRgba = 6, Gray = 13 };

constexpr size_t bytesPerPixel(ColorType type) {
    return type == ColorType::PremultipliedRgba ? 4 : 1;
}

// Packed pixels, top row first.
struct Bitmap {
    int width = 0;
    int height = 0;
    ColorType type = ColorType::PremultipliedRgba;
    std::vector<uint8_t> pixels;

    // Whether it has a size, and the pixels of that size.
    bool isValid() const;
};

// A picture in memory that can hand out a texture of itself.
class CoreImage : public RefCountedObject {
public:
    virtual bool isValid() const = 0;
    virtual bool isGray() const = 0;
    // Whether any pixel is not opaque.
    virtual bool hasAlpha() const = 0;
    virtual bool isPremultiplied() const = 0;
    // With straight alpha; transparent black outside the picture.
    virtual Color4B getPixel(int x, int y) const = 0;
    virtual std::span<const uint8_t> pixels() const = 0;
    virtual size_t rowBytes() const = 0;
    size_t byteSize() const { return rowBytes() * height(); }
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Made on first use, on the GL thread. Null when the picture cannot be a texture.
    virtual AutoPtr<Texture2D> texture() = 0;
};

class CoreImageImpl final : public CoreImage {
public:
    explicit CoreImageImpl(Bitmap bitmap);

    bool isValid() const override { return bitmap_.isValid(); }
    bool isGray() const override { return bitmap_.type == ColorType::Gray; }
    bool hasAlpha() const override { return hasAlpha_; }
    bool isPremultiplied() const override { return true; }
    Color4B getPixel(int x, int y) const override;
    std::span<const uint8_t> pixels() const override { return bitmap_.pixels; }
    size_t rowBytes() const override { return bytesPerPixel(bitmap_.type) * bitmap_.width; }
    int width() const override { return bitmap_.width; }
    int height() const override { return bitmap_.height; }
    AutoPtr<Texture2D> texture() override;

private:
    Bitmap bitmap_;
    bool hasAlpha_;
    AutoPtr<Texture2D> texture_;
};

// Null for a bitmap that is not valid or is larger than the driver allows.
AutoPtr<Texture2D> textureOf(const Bitmap& bitmap);

}  // namespace tervyn
