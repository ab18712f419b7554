// One reader, and for some formats a writer, per image file format.
#pragma once

#include <algorithm>

#include "platform/image_file.h"

namespace tervyn::image_codec {

using Bytes = std::span<const uint8_t>;

std::optional<PixelSize> jpegSize(Bytes bytes);
std::optional<Image> decodeJpeg(Bytes bytes);
std::optional<std::string> encodeJpeg(PixelSize size, const uint8_t* pixels);

std::optional<PixelSize> pngSize(Bytes bytes);
std::optional<Image> decodePng(Bytes bytes);
std::optional<std::string> encodePng(PixelSize size, const uint8_t* pixels);

std::optional<PixelSize> webpSize(Bytes bytes);
std::optional<Image> decodeWebp(Bytes bytes);

// BMP and GIF.
std::optional<PixelSize> bitmapSize(Bytes bytes);
std::optional<Image> decodeBitmap(Bytes bytes);
std::optional<std::string> encodeBmp(PixelSize size, const uint8_t* pixels);

// Whether a header's size is sane, and one that the file could fill in a format that needs a byte for so many pixels at
// least. It keeps a few damaged bytes from claiming a gigabyte; a small picture may be cut short as it likes.
inline bool isCredibleSize(int64_t width, int64_t height, Bytes file, int64_t mostPixelsPerByte) {
    constexpr int64_t kSmallPicture = int64_t{1} << 24;
    return isSaneImageSize(width, height) &&
           width * height <= std::max(kSmallPicture, std::ssize(file) * mostPixelsPerByte);
}

inline Image blankImage(int width, int height) {
    return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * kBytesPerPixel)};
}

}  // namespace tervyn::image_codec
