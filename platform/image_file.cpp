/*
 * Loads, measures, scales and saves pictures, choosing a codec by a file's first bytes when
 * reading and by the extension when writing. Reading runs from readPictureBytes, which looks at
 * the start before taking in the whole file, through formatOf to a function in the format table.
 * Pixels are BGRA with straight alpha throughout, except in what premultiplyAlpha has treated.
 * Failures come back as an empty optional or false, but scaledImage throws when the resizer fails.
 */
#include "platform/image_file.h"

#include <libyuv.h>
#include <stb/stb_image_resize.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/image/codec.h"
#include "platform/image/cubic_scaling.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/truncation.h"

namespace tervyn {
namespace {

using namespace image_codec;

// At four bytes a pixel the largest picture takes 1 GiB, and even a single row of that many pixels
// has a byte length that fits an int.
constexpr int64_t kMostPixels = int64_t{1} << 28;
constexpr size_t kLargestFile = size_t{1} << 30;

// `size` looks only at the header, while `decode` makes the pixels; both get the whole file.
struct Format {
    std::string_view signature;
    std::optional<PixelSize> (*size)(Bytes);
    std::optional<Image> (*decode)(Bytes);
};

constexpr Format kFormats[] = {
    {"\x89PNG", pngSize, decodePng},  {"\xFF\xD8\xFF", jpegSize, decodeJpeg}, {"RIFF", webpSize, decodeWebp},
    {"BM", bitmapSize, decodeBitmap}, {"GIF8", bitmapSize, decodeBitmap},
};

const Format* formatOf(Bytes bytes) {
    const std::string_view start(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto* format =
        std::ranges::find_if(kFormats, [&](const Format& f) { return start.starts_with(f.signature); });
    return format == std::end(kFormats) ? nullptr : format;
}

Bytes asBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The bytes of a file that starts like a picture, so that a film is not read whole; empty otherwise.
std::string readPictureBytes(const std::string& path) {
    constexpr size_t kFormOffset = 8;  // where a RIFF file says whether it is a picture, a sound or a film
    // Twelve bytes reach just past the RIFF form type, so ends_with below tests exactly that
    // field. A shorter file fails the read and counts as no picture.
    std::string start(kFormOffset + 4, '\0');
    const File file = fileExists(path) ? FileOpenUtf8(path, "rb") : nullptr;
    if (!file || std::fread(start.data(), start.size(), 1, file.get()) != 1 || !formatOf(asBytes(start))) return {};
    if ((start.starts_with("RIFF") && !start.ends_with("WEBP")) || isTruncatedFile(path)) return {};
    return readFile(path, kLargestFile).value_or("");
}

using Encoder = std::optional<std::string> (*)(PixelSize, const uint8_t*);

// Saving and canSaveImageAs both ask here, so they agree on what is supported. The extension
// arrives in lower case, so ".JPG" works too.
Encoder encoderFor(const std::string& path) {
    const std::string extension = fileExtension(path);
    if (extension == ".jpg" || extension == ".jpeg") return encodeJpeg;
    if (extension == ".png") return encodePng;
    if (extension == ".bmp") return encodeBmp;
    return nullptr;
}

bool isOpaque(const Image& image) {
    for (size_t i = kBytesPerPixel - 1; i < image.pixels.size(); i += kBytesPerPixel) {
        if (image.pixels[i] != UINT8_MAX) return false;
    }
    return true;
}

}  // namespace

bool isSaneImageSize(int64_t width, int64_t height) {
    // Dividing avoids the overflow that width * height could have; the tests before it rule out a
    // zero divisor. For a height of 16384 the widest allowed is 16384.
    return width > 0 && height > 0 && width <= kMostPixels / height;
}

std::optional<Image> decodeImage(std::span<const uint8_t> bytes) {
    const Format* format = bytes.size() <= kLargestFile ? formatOf(bytes) : nullptr;
    return format ? format->decode(bytes) : std::nullopt;
}

std::optional<Image> readImageFile(const std::string& path) {
    return decodeImage(asBytes(readPictureBytes(path)));
}

void premultiplyAlpha(Image& image) {
    for (size_t i = 0; i < image.pixels.size(); i += kBytesPerPixel) {
        uint8_t* pixel = &image.pixels[i];
        const int alpha = pixel[3];
        if (alpha == UINT8_MAX) continue;
        for (int channel = 0; channel < 3; ++channel) {
            // Adding half the divisor rounds to nearest: a channel of 3 at alpha 128 gives 511 /
            // 255 = 2, where plain division would give 1.
            pixel[channel] = static_cast<uint8_t>((pixel[channel] * alpha + UINT8_MAX / 2) / UINT8_MAX);
        }
    }
}

void unpremultiplyAlpha(std::span<uint8_t> pixels) {
    // The bound leaves an incomplete pixel at the end of the span untouched.
    for (size_t i = 0; i + kBytesPerPixel <= pixels.size(); i += kBytesPerPixel) {
        const int alpha = pixels[i + 3];
        // At alpha 0 the colour is lost and the division impossible, so such pixels stay as they
        // are.
        if (alpha == UINT8_MAX || alpha == 0) continue;
        for (uint8_t& channel : pixels.subspan(i, 3)) {
            // A channel of 100 at alpha 128 becomes 25564 / 128 = 199. One above its alpha, such
            // as 200 at 128, would come to 398 and is held at 255.
            channel = static_cast<uint8_t>(std::min((channel * UINT8_MAX + alpha / 2) / alpha, int{UINT8_MAX}));
        }
    }
}

void swapRedAndBlue(Image& image) {
    uint8_t* pixels = image.pixels.data();
    // libyuv names channels from the high byte of a little-endian word, so its ARGB is BGRA in
    // memory. The swap is its own inverse and serves decoding and encoding alike.
    libyuv::ARGBToABGR(pixels, image.stride(), pixels, image.stride(), image.width, image.height);
}

Image scaledImage(const Image& image, int width, int height) {
    if (image.width == width && image.height == height) return image;
    Image scaled = blankImage(width, height);
    // The same filter in whole numbers and wider steps, where alpha has nothing to weigh: a photo is reduced in a
    // fraction of the time.
    if (isOpaque(image)) {
        scaleOpaqueCubic(image, scaled);
        return scaled;
    }
    // The filter weighs colours by their alpha, so that those of invisible pixels do not bleed into the edges.
    constexpr int kAlphaChannel = 3;
    // The flags of 0 declare straight alpha, so a premultiplied image would have its colours
    // weighed twice.
    if (!stbir_resize_uint8_generic(image.pixels.data(), image.width, image.height, image.stride(),
                                    scaled.pixels.data(), width, height, scaled.stride(), kBytesPerPixel, kAlphaChannel,
                                    0, STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR, nullptr)) {
        throw std::bad_alloc();
    }
    return scaled;
}

std::optional<PixelSize> GDIPlusReadImageAttr(const std::string& path) {
    const std::string bytes = readPictureBytes(path);
    const Format* format = formatOf(asBytes(bytes));
    const auto size = format ? format->size(asBytes(bytes)) : std::nullopt;
    if (!size) writeDebuggerOutput(formatText("GDIPlusReadImageAttr %d x %d", 0, 0));
    return size;
}

std::optional<Image> GDIPlusLoadImageFromFile(const std::string& path) {
    auto image = readImageFile(path);
    // Pictures with any other extension keep straight alpha.
    if (image && fileExtension(path) == ".webp") premultiplyAlpha(*image);
    return image;
}

std::optional<Image> GDIPlusScaleImageFromFile(const std::string& path, int width, int height) {
    // The target size is checked before the file is read, as scaledImage allocates whatever it is
    // asked for.
    auto image = isSaneImageSize(width, height) ? readImageFile(path) : std::nullopt;
    // scaledImage would return a copy for an equal size; the test here saves that.
    if (image && (image->width != width || image->height != height)) image = scaledImage(*image, width, height);
    return image;
}

bool canSaveImageAs(const std::string& path) {
    return encoderFor(path) != nullptr;
}

bool GDIPlusSaveImageToFile(int width, int height, const uint8_t* pixels, const std::string& path) {
    const auto encode = encoderFor(path);
    // The encoders take rows without padding, so `pixels` must hold width * height * 4 bytes of
    // BGRA.
    if (!encode || !pixels || !isSaneImageSize(width, height)) return false;
    const std::optional<std::string> bytes = encode({width, height}, pixels);
    // The picture is encoded in full before the file is touched, so a failed encoding leaves an
    // existing file alone.
    return bytes && writeFile(path, *bytes);
}

}  // namespace tervyn
