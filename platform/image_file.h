// Still image files: PNG, JPEG, BMP, WebP and the first frame of a GIF. Any thread may call these.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pixel_size.h"

namespace tervyn {

// 32-bit pixels in blue-green-red-alpha order, top row first, without padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    int stride() const { return width * kBytesPerPixel; }
};

// Whether a picture of this size is one that we allocate: not empty, and at most 2^28 pixels.
bool isSaneImageSize(int64_t width, int64_t height);

// Decodes a file's bytes, whatever its name says, with straight alpha.
std::optional<Image> decodeImage(std::span<const uint8_t> bytes);
// Decodes a file with straight alpha.
std::optional<Image> readImageFile(const std::string& path);

void premultiplyAlpha(Image& image);
void unpremultiplyAlpha(std::span<uint8_t> pixels);
// Turns blue-green-red-alpha into red-green-blue-alpha, and back.
void swapRedAndBlue(Image& image);
// A filtered copy, with straight alpha, of a sane size.
Image scaledImage(const Image& image, int width, int height);

// The size of a picture, from its header.
std::optional<PixelSize> GDIPlusReadImageAttr(const std::string& path);
// The picture at its own size. A ".webp" file comes premultiplied, any other with straight alpha.
std::optional<Image> GDIPlusLoadImageFromFile(const std::string& path);
// The picture at exactly the given size, with straight alpha.
std::optional<Image> GDIPlusScaleImageFromFile(const std::string& path, int width, int height);
// Whether GDIPlusSaveImageToFile has a format for the path's extension.
bool canSaveImageAs(const std::string& path);
// Saves blue-green-red-alpha pixels as ".jpg", ".jpeg", ".png" or ".bmp". A failure leaves an earlier file as it was.
bool GDIPlusSaveImageToFile(int width, int height, const uint8_t* pixels, const std::string& path);

}  // namespace tervyn
