/*
 * Holds the newest read-back frame under one mutex, so that one thread can store while another
 * fetches. An empty format marks that no picture exists yet, even though the size is known.
 * Fetching either copies the pixels as they are or converts RGBA to NV12 straight into the host's
 * buffer.
 */
#include "api/preview/previewing_image.h"

#include <libyuv/convert_from_argb.h>

#include <algorithm>

#include "tervyn/preview.h"

namespace tervyn {
namespace {

int roundedUpToEven(int value) {
    return value + value % 2;
}

}  // namespace

void PreviewingImage::expect(PixelSize size) {
    const std::scoped_lock lock(mutex_);
    size_ = size;
    // Old pixels stay in memory, but without a format fetch() does not hand them out.
    format_.reset();
}

void PreviewingImage::store(const PreviewFrame& frame) {
    const std::scoped_lock lock(mutex_);
    drawElements_.assign(frame.drawElements.begin(), frame.drawElements.end());
    // Rows must be packed without padding. The size_t factor comes first so that the product is
    // not computed in int.
    pixels_.assign(frame.pixels, frame.pixels + size_t{kBytesPerPixel} * frame.width * frame.height);
    format_ = frame.format;
    size_ = {frame.width, frame.height};
    unread_ = true;
}

void PreviewingImage::storeDrawElements(std::span<const DrawElement> elements) {
    const std::scoped_lock lock(mutex_);
    drawElements_.assign(elements.begin(), elements.end());
}

PixelSize PreviewingImage::size() const {
    const std::scoped_lock lock(mutex_);
    return size_;
}

PreviewingImage::Fetch PreviewingImage::fetch(int32_t format, std::span<uint8_t> buffer, PixelSize& copied) {
    const std::scoped_lock lock(mutex_);
    const bool asNv12 = format == QZ_FRAME_NV12 && format_ == ReadBackFormat::Rgba;
    // Apart from RGBA to NV12 nothing is converted: a stored BGRA picture asked for as NV12 or
    // RGBA gives NothingToCopy.
    const bool wanted = buffer.data() && format_ && (asNv12 || format == hostFormatOf(*format_));
    // Returns before the unread mark is cleared, so the host can come back with a larger buffer
    // for the same frame.
    if (wanted && buffer.size() < (asNv12 ? nv12ByteCount(size_) : pixels_.size())) return Fetch::BufferTooSmall;
    unread_ = false;
    if (!wanted) return Fetch::NothingToCopy;
    if (asNv12) {
        convertToNv12(*format_, size_, pixels_.data(), buffer.data());
    } else {
        std::ranges::copy(pixels_, buffer.begin());
    }
    copied = size_;
    return Fetch::Copied;
}

std::vector<DrawElement> PreviewingImage::drawElements() const {
    const std::scoped_lock lock(mutex_);
    return drawElements_;
}

// Chroma has half the rows, each rounded up to an even width. For 5x3 that is 15 luma bytes plus 6
// * 4 / 2 = 12, so 27.
size_t nv12ByteCount(PixelSize size) {
    const size_t luma = static_cast<size_t>(size.width) * size.height;
    return luma + static_cast<size_t>(roundedUpToEven(size.width)) * roundedUpToEven(size.height) / 2;
}

void convertToNv12(ReadBackFormat format, PixelSize size, const uint8_t* pixels, uint8_t* destination) {
    // libyuv names a format by its 32-bit word, so its ARGB is blue first in memory.
    const auto convert = format == ReadBackFormat::Bgra ? libyuv::ARGBToNV12 : libyuv::ABGRToNV12;
    // The chroma plane follows the unpadded luma directly, matching nv12ByteCount(): for 5x3 it
    // starts at byte 15 with a stride of 6.
    uint8_t* chroma = destination + static_cast<size_t>(size.width) * size.height;
    convert(pixels, size.width * kBytesPerPixel, destination, size.width, chroma, roundedUpToEven(size.width),
            size.width, size.height);
}

int32_t hostFormatOf(ReadBackFormat format) {
    return format == ReadBackFormat::Bgra ? QZ_FRAME_BGRA : QZ_FRAME_RGBA;
}

}  // namespace tervyn
