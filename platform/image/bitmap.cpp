/*
 * Reads BMP and GIF through stb_image and writes BMP through stb_image_write. stb orders channels
 * RGBA while an Image holds BGRA, so both directions end in a swap on a buffer of their own.
 * Decoding goes through bitmapSize first, so that an absurd header is refused before stb allocates
 * any pixels.
 */
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/image/codec.h"

namespace tervyn::image_codec {
namespace {

// A GIF's longest run: 4096 pixels from a code of 12 bits. A BMP holds far fewer.
constexpr int64_t kMostPixelsPerByte = 4096 * 8 / 12;

}  // namespace

std::optional<PixelSize> bitmapSize(Bytes bytes) {
    int width = 0;
    int height = 0;
    // stb takes the length as an int; the callers' limit of 1 << 30 bytes keeps the cast from
    // overflowing.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, nullptr)) {
        return std::nullopt;
    }
    const int64_t rows = std::abs(int64_t{height});  // a BMP stored top row first has a negative height
    // The factor comes to 2730, so a file of 10,000 bytes may claim up to 27,300,000 pixels.
    if (!isCredibleSize(width, rows, bytes, kMostPixelsPerByte)) return std::nullopt;
    return PixelSize{width, static_cast<int>(rows)};
}

std::optional<Image> decodeBitmap(Bytes bytes) {
    if (!bitmapSize(bytes)) return std::nullopt;
    PixelSize size;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &size.width, &size.height, nullptr,
                              STBI_rgb_alpha),
        stbi_image_free);
    if (!decoded) return std::nullopt;
    Image image = blankImage(size.width, size.height);
    std::copy_n(decoded.get(), image.pixels.size(), image.pixels.begin());
    swapRedAndBlue(image);
    return image;
}

std::optional<std::string> encodeBmp(PixelSize size, const uint8_t* pixels) {
    // The caller's pixels are const and the swap works in place, hence the copy.
    Image image = blankImage(size.width, size.height);
    std::copy_n(pixels, image.pixels.size(), image.pixels.begin());
    swapRedAndBlue(image);
    constexpr size_t kLongestHeader = 256;
    std::string bytes;
    bytes.reserve(image.pixels.size() + kLongestHeader);  // so that nothing throws inside the writer
    // It captures nothing, so it converts to the plain function pointer that stb wants; the string
    // travels as the context argument.
    const auto append = [](void* output, void* data, int count) {
        static_cast<std::string*>(output)->append(static_cast<const char*>(data), count);
    };
    if (!stbi_write_bmp_to_func(append, &bytes, size.width, size.height, STBI_rgb_alpha, image.pixels.data())) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tervyn::image_codec
