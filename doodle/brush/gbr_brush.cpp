/*
 * Decodes a GBR block into a bitmap and makes a brush from the first block of a file.
 * `parseGbrBitmap` checks the header against the bytes at hand before it copies pixels, and
 * reports how many bytes it used so that a caller can go on to a following block. `loadFile`
 * passes the bitmap to the resources and changes the brush only once an image exists.
 */
#include "doodle/brush/gbr_brush.h"

#include "platform/image_file.h"
#include "render/base/log_print.h"

namespace tervyn {
namespace {

// The header starts with these big-endian 32-bit numbers.
enum class Field { HeaderSize, Version, Width, Height, BytesPerPixel, Magic, Spacing, Count };

constexpr size_t kFixedHeaderSize = static_cast<size_t>(Field::Count) * sizeof(uint32_t);
constexpr uint32_t kVersionWithoutSpacing = 1;
constexpr uint32_t kDefaultSpacingPercent = 25;
constexpr uint32_t kMaxSpacingPercent = 1000;

// Field n starts at byte 4n, so the width is at byte 8. The caller must have checked that the
// fixed header is there.
uint32_t readField(std::span<const uint8_t> header, Field field) {
    uint32_t number = 0;
    for (const uint8_t byte : header.subspan(static_cast<size_t>(field) * sizeof number, sizeof number)) {
        number = number << 8 | byte;
    }
    return number;
}

}  // namespace

std::optional<GbrBlock> parseGbrBitmap(std::span<const uint8_t> bytes) {
    if (bytes.size() < kFixedHeaderSize) return std::nullopt;
    const size_t headerSize = readField(bytes, Field::HeaderSize);
    const uint32_t width = readField(bytes, Field::Width);
    const uint32_t height = readField(bytes, Field::Height);
    // Being `size_t`, the depth keeps the products below from being computed in 32 bits.
    const size_t depth = readField(bytes, Field::BytesPerPixel);
    const bool hasSpacing = readField(bytes, Field::Version) != kVersionWithoutSpacing;
    const uint32_t spacing = hasSpacing ? readField(bytes, Field::Spacing) : kDefaultSpacingPercent;
    // A depth other than 1 is taken as colour for now; the comparison with `bytesPerPixel` below
    // rejects those that do not fit.
    const ColorType type = depth == 1 ? ColorType::Gray : ColorType::PremultipliedRgba;
    // The order matters: the header size is compared with the length before it is subtracted,
    // which would otherwise wrap round, and the image size is checked before it is multiplied.
    if (spacing > kMaxSpacingPercent || headerSize == 0 || headerSize > bytes.size() || depth != bytesPerPixel(type) ||
        !isSaneImageSize(width, height) || depth * width * height > bytes.size() - headerSize) {
        return std::nullopt;
    }

    const std::span<const uint8_t> stored = bytes.subspan(headerSize, depth * width * height);
    Image image{static_cast<int>(width), static_cast<int>(height), {stored.begin(), stored.end()}};
    if (type == ColorType::Gray) {
        // Turns the scale round: a stored 0 becomes 255.
        for (uint8_t& level : image.pixels) level = UINT8_MAX - level;
    } else {
        premultiplyAlpha(image);  // stored with straight alpha
    }
    Bitmap bitmap{image.width, image.height, type, std::move(image.pixels)};
    LogPrint(Severity::Debug, kLogTag, "parseGbrBitmap called");
    return GbrBlock{std::move(bitmap), static_cast<float>(spacing) / 100, headerSize + stored.size()};
}

bool KisGbrBrush::loadFile(CoreResourceInterface& resources) {
    const std::optional<std::vector<uint8_t>> bytes = resources.loadResourceData(fileName());
    std::optional<GbrBlock> block = bytes ? parseGbrBitmap(*bytes) : std::nullopt;
    if (!block) return false;
    AutoPtr<CoreImage> image = resources.bitmapToCoreImage(std::move(block->bitmap));
    if (!image) return false;
    setSpacing(block->spacing);
    adoptImage(std::move(image), std::nullopt);
    return true;
}

}  // namespace tervyn
