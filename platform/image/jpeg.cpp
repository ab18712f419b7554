/*
 * Reads and writes JPEG through TurboJPEG, with a codec handle made for each call and destroyed on
 * return. Decoding reads the header first, which settles both the size of the buffer and whether
 * the pixels arrive as inks or as BGRA. Ink pictures are decoded as CMYK and turned into colours
 * afterwards.
 */
#include <turbojpeg.h>

#include <memory>
#include <utility>

#include "platform/image/codec.h"

namespace tervyn::image_codec {
namespace {

constexpr int kQuality = 90;
// One bit for a block of 8 x 8.
constexpr int64_t kMostPixelsPerByte = 8 * 64;

using Codec = std::unique_ptr<void, decltype(&tjDestroy)>;

struct Header {
    PixelSize size;
    int colorSpace = 0;
};

std::optional<Header> readHeader(const Codec& codec, Bytes bytes) {
    Header header;
    int subsampling = 0;
    // An unusual subsampling counts as a failure, although such a file decodes; the size tells.
    tjDecompressHeader3(codec.get(), bytes.data(), bytes.size(), &header.size.width, &header.size.height, &subsampling,
                        &header.colorSpace);
    if (!isCredibleSize(header.size.width, header.size.height, bytes, kMostPixelsPerByte)) return std::nullopt;
    return header;
}

// Print-oriented files store each ink inverted, so a colour is its ink times the black.
void convertInksToColors(Image& image) {
    for (size_t i = 0; i < image.pixels.size(); i += kBytesPerPixel) {
        uint8_t* pixel = &image.pixels[i];
        // The fourth byte holds the black until here and becomes an opaque alpha.
        const int black = std::exchange(pixel[3], UINT8_MAX);
        // An inverted ink of 200 with a black of 128 gives 200 * 128 / 255 = 100.
        for (int channel = 0; channel < 3; ++channel) pixel[channel] = pixel[channel] * black / UINT8_MAX;
    }
    // Cyan, magenta and yellow have become red, green and blue in that order, while an Image
    // starts with blue.
    swapRedAndBlue(image);
}

}  // namespace

std::optional<PixelSize> jpegSize(Bytes bytes) {
    const auto header = readHeader(Codec(tjInitDecompress(), tjDestroy), bytes);
    return header ? std::optional(header->size) : std::nullopt;
}

std::optional<Image> decodeJpeg(Bytes bytes) {
    const Codec codec(tjInitDecompress(), tjDestroy);
    const auto header = readHeader(codec, bytes);
    if (!header) return std::nullopt;
    // TurboJPEG does not convert inks to RGB; for either of these colour spaces it can only give
    // CMYK.
    const bool inks = header->colorSpace == TJCS_CMYK || header->colorSpace == TJCS_YCCK;
    Image image = blankImage(header->size.width, header->size.height);
    // TJFLAG_LIMITSCANS makes a progressive file with an excessive number of scans fail instead of
    // holding the decoder up.
    const int result = tjDecompress2(codec.get(), bytes.data(), bytes.size(), image.pixels.data(), image.width,
                                     image.stride(), image.height, inks ? TJPF_CMYK : TJPF_BGRA, TJFLAG_LIMITSCANS);
    // Warnings also give a nonzero result. Only a fatal error drops the picture, so a file that is
    // cut short still shows what was decoded.
    if (result != 0 && tjGetErrorCode(codec.get()) == TJERR_FATAL) return std::nullopt;
    if (inks) convertInksToColors(image);
    return image;
}

std::optional<std::string> encodeJpeg(PixelSize size, const uint8_t* pixels) {
    const Codec codec(tjInitCompress(), tjDestroy);
    unsigned char* bytes = nullptr;
    unsigned long count = 0;
    const int result = tjCompress2(codec.get(), pixels, size.width, 0, size.height, TJPF_BGRA, &bytes, &count,
                                   TJSAMP_420, kQuality, 0);
    // TurboJPEG allocates the buffer itself as `bytes` starts null. Taking ownership before the
    // result is looked at frees it on failure too.
    const std::unique_ptr<unsigned char, decltype(&tjFree)> owner(bytes, tjFree);
    if (result != 0) return std::nullopt;
    return std::string(bytes, bytes + count);
}

}  // namespace tervyn::image_codec
