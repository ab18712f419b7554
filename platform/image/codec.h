// One reader, and for some formats a writer, per image file format.
#pragma once

#include "platform/image_file.h"

namespace tervyn::image_codec {

using Bytes = std::span<const uint8_t>;

std::optional<ImageSize> jpegSize(Bytes bytes);
std::optional<Image> decodeJpeg(Bytes bytes);
std::optional<std::string> encodeJpeg(ImageSize size, const uint8_t* pixels);

std::optional<ImageSize> pngSize(Bytes bytes);
std::optional<Image> decodePng(Bytes bytes);
std::optional<std::string> encodePng(ImageSize size, const uint8_t* pixels);

std::optional<ImageSize> webpSize(Bytes bytes);
std::optional<Image> decodeWebp(Bytes bytes);

// BMP and GIF.
std::optional<ImageSize> bitmapSize(Bytes bytes);
std::optional<Image> decodeBitmap(Bytes bytes);
std::optional<std::string> encodeBmp(ImageSize size, const uint8_t* pixels);

inline Image blankImage(int width, int height) {
    return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * Image::kBytesPerPixel)};
}

}  // namespace tervyn::image_codec
