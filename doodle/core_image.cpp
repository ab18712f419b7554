/*
 * Checks packed bitmaps, reads single pixels from them and uploads them as textures. CoreImageImpl
 * replaces an invalid bitmap with an empty one, so its pixel access can rely on the size matching
 * the data. The alpha flag is worked out once at construction, and the texture is kept after the
 * first successful upload.
 */
#include "doodle/core_image.h"

#include <algorithm>

#include "render/context/texture.h"

namespace tervyn {
namespace {

constexpr uint8_t kOpaque = 255;

bool findsAlpha(const Bitmap& bitmap) {
    // An alpha-only bitmap counts as having alpha without a look at its bytes; a gray one does
    // not.
    if (bitmap.type != ColorType::PremultipliedRgba) return bitmap.type == ColorType::Alpha;
    for (size_t i = 3; i < bitmap.pixels.size(); i += 4) {
        if (bitmap.pixels[i] != kOpaque) return true;
    }
    return false;
}

uint8_t unpremultiplied(uint8_t channel, uint8_t alpha) {
    // Half of alpha is added to round to nearest: channel 64 at alpha 128 gives 16384 / 128 = 128.
    // A channel above its alpha would exceed 255, hence the cap.
    return alpha == 0 ? 0 : static_cast<uint8_t>(std::min<int>((channel * kOpaque + alpha / 2) / alpha, kOpaque));
}

GLenum glFormatOf(ColorType type) {
    switch (type) {
        case ColorType::Alpha: return GL_ALPHA;
        case ColorType::Gray: return GL_RED;
        default: return GL_RGBA;
    }
}

}  // namespace

bool Bitmap::isValid() const {
    // Dividing avoids an overflowing product. A 10 by 10 RGBA bitmap passes with 400 bytes, while
    // 399 give 9 rows and fail; surplus bytes are accepted.
    return width > 0 && height > 0 && pixels.size() / bytesPerPixel(type) / width >= static_cast<size_t>(height);
}

AutoPtr<Texture2D> textureOf(const Bitmap& bitmap) {
    if (!bitmap.isValid() || std::max(bitmap.width, bitmap.height) > maxTextureSide()) return nullptr;
    AutoPtr<Texture2D> texture = makeRef<Texture2D>(bitmap.width, bitmap.height, glFormatOf(bitmap.type));
    return texture->UploadTexturePixels(bitmap.pixels.data(), bitmap.pixels.size()) ? texture : nullptr;
}

CoreImageImpl::CoreImageImpl(Bitmap bitmap)
    : bitmap_(bitmap.isValid() ? std::move(bitmap) : Bitmap{}), hasAlpha_(findsAlpha(bitmap_)) {}

Color4B CoreImageImpl::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    const uint8_t* pixel = &bitmap_.pixels[y * rowBytes() + x * bytesPerPixel(bitmap_.type)];
    if (bitmap_.type == ColorType::Alpha) return {0, 0, 0, *pixel};
    if (bitmap_.type == ColorType::Gray) return {*pixel, *pixel, *pixel, kOpaque};
    const uint8_t alpha = pixel[3];
    return {unpremultiplied(pixel[0], alpha), unpremultiplied(pixel[1], alpha), unpremultiplied(pixel[2], alpha),
            alpha};
}

AutoPtr<Texture2D> CoreImageImpl::texture() {
    // A failed upload leaves this null, so the next call tries again.
    if (!texture_) texture_ = textureOf(bitmap_);
    return texture_;
}

}  // namespace tervyn
