/*
 * Flattens pictures and sounds into one run of bytes and rebuilds frames from it, with a
 * FrameShape beside the bytes to describe them. A frame goes through shapeOf and writeFrame on its
 * way in, and comes out through readFrame as a copy or through frameOver as a view in place.
 * Writer and reader work out the layout from the shape alone, so the calls that measure, write and
 * read must all use the same row alignment. bytesOf is the one judge of shapes: the functions that
 * make or rebuild a frame ask it first. Nothing is kept between calls.
 */
#include "engine/base/frame_transfer.h"

#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/samplefmt.h>
}

namespace tervyn::engine {
namespace {

using worker::FrameShape;
using worker::MediaKind;

// Rows start on a multiple of this many bytes, as the vector code of FFmpeg's filters likes them to.
constexpr int kRowAlignment = 64;
constexpr int kMostChannels = 64;
// Vector code may read a little beyond the end of a picture; slots start on a page.
constexpr std::size_t kSlotPadding = 64;
constexpr std::size_t kPageBytes = 4096;

// Hardware formats have no pixel planes to copy, and bitstream formats pack pixels across byte
// borders, so both are refused. An unknown format gives a null descriptor, which must be tested
// before its flags are read. The size check refuses a width or height of zero or less.
bool isPassablePicture(const FrameShape& shape) {
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(shape.format));
    return format && !(format->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM)) &&
           av_image_check_size2(shape.width, shape.height, INT64_MAX, AV_PIX_FMT_NONE, 0, nullptr) >= 0;
}

// An unknown sample format has 0 bytes per sample and is refused. Zero samples are allowed. The
// limit on channels also bounds the table of pointers that soundPlanes allocates.
bool isPassableSound(const FrameShape& shape) {
    return av_get_bytes_per_sample(static_cast<AVSampleFormat>(shape.format)) > 0 && shape.channels > 0 &&
           shape.channels <= kMostChannels && shape.samples >= 0 && shape.sampleRate > 0;
}

// The two copyTags mirror each other: a tag that only one of them handles is lost on the way.
void copyTags(const AVFrame& from, FrameShape& shape) {
    shape.aspectNumerator = from.sample_aspect_ratio.num;
    shape.aspectDenominator = from.sample_aspect_ratio.den;
    shape.colorRange = from.color_range;
    shape.colorSpace = from.colorspace;
    shape.colorPrimaries = from.color_primaries;
    shape.colorTransfer = from.color_trc;
    shape.chromaLocation = from.chroma_location;
    shape.pts = from.pts;
    shape.duration = from.pkt_duration;
}

void copyTags(const FrameShape& shape, AVFrame& to) {
    to.sample_aspect_ratio = {shape.aspectNumerator, shape.aspectDenominator};
    to.color_range = static_cast<AVColorRange>(shape.colorRange);
    to.colorspace = static_cast<AVColorSpace>(shape.colorSpace);
    to.color_primaries = static_cast<AVColorPrimaries>(shape.colorPrimaries);
    to.color_trc = static_cast<AVColorTransferCharacteristic>(shape.colorTransfer);
    to.chroma_location = static_cast<AVChromaLocation>(shape.chromaLocation);
    to.pts = shape.pts;
    to.pkt_duration = shape.duration;
}

// The planes of a sound of that shape laid out in `memory`.
std::vector<uint8_t*> soundPlanes(const FrameShape& shape, const std::byte* memory) {
    // A planar format needs a pointer per channel; a packed one fills the first and leaves the
    // rest null. The sample count must be above 0, which both callers ensure. Two channels of 1000
    // planar floats take 4000 bytes each, aligned to 4032, so the second plane starts at byte
    // 4032.
    std::vector<uint8_t*> planes(static_cast<std::size_t>(shape.channels));
    av_samples_fill_arrays(planes.data(), nullptr, reinterpret_cast<const uint8_t*>(memory), shape.channels,
                           shape.samples, static_cast<AVSampleFormat>(shape.format), kRowAlignment);
    return planes;
}

}  // namespace

std::optional<FrameShape> shapeOf(const AVFrame& frame, MediaKind kind) {
    FrameShape shape{.kind = kind, .format = frame.format};
    if (kind == MediaKind::Video) {
        shape.width = frame.width;
        shape.height = frame.height;
    } else {
        shape.samples = frame.nb_samples;
        shape.channels = frame.ch_layout.nb_channels;
        shape.sampleRate = frame.sample_rate;
    }
    copyTags(frame, shape);
    // Tests for a missing size, not for zero: a sound without samples measures 0 bytes and passes.
    if (!bytesOf(shape)) return std::nullopt;
    return shape;
}

std::optional<std::size_t> bytesOf(const FrameShape& shape) {
    // Stays -1, a refusal, unless a branch below measures the shape. A 100 x 50 picture in YUV420P
    // has rows of 100 and 50 bytes, aligned to 128 and 64, and so takes 128 * 50 + 2 * 64 * 25 =
    // 9600 bytes.
    int bytes = -1;
    if (shape.kind == MediaKind::Video && isPassablePicture(shape)) {
        bytes = av_image_get_buffer_size(static_cast<AVPixelFormat>(shape.format), shape.width, shape.height,
                                         kRowAlignment);
    } else if (shape.kind == MediaKind::Audio && isPassableSound(shape)) {
        // FFmpeg reports an error for the size of zero samples, so an empty sound is answered
        // here.
        bytes = shape.samples == 0
                    ? 0
                    : av_samples_get_buffer_size(nullptr, shape.channels, shape.samples,
                                                 static_cast<AVSampleFormat>(shape.format), kRowAlignment);
    }
    if (bytes < 0 || static_cast<std::size_t>(bytes) > kLargestFrameBytes) return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

std::size_t slotBytesOf(const FrameShape& like) {
    const std::optional<std::size_t> bytes = bytesOf(like);
    if (like.kind != MediaKind::Video || !bytes) return 0;
    // Adds the padding and then rounds up to whole pages: a picture of 9600 bytes needs 9664,
    // which makes three pages or 12288.
    return (*bytes + kSlotPadding + kPageBytes - 1) / kPageBytes * kPageBytes;
}

bool fitsASlot(const FrameShape& like, std::size_t bytes) {
    const std::optional<std::size_t> largest = bytesOf(like);
    // Compares with the picture's bytes, not the slot's, so that the padding stays free: where
    // `like` takes 9600 bytes, a frame of 9601 is refused although the slot spans 12288.
    return like.kind == MediaKind::Video && largest && bytes <= *largest;
}

std::size_t slotOffset(const FrameShape& like, int slot) {
    // Sound has slots of 0 bytes, so its offset is 0 whatever the slot.
    return slotBytesOf(like) * static_cast<std::size_t>(slot < 0 ? worker::kInputSlots : slot);
}

FramePtr frameOver(const FrameShape& shape, AVBufferRef* buffer) {
    // Takes the reference before the check, so that a throw from here on releases it.
    Owned<AVBufferRef, av_buffer_unref> owned(buffer);
    const std::optional<std::size_t> bytes = bytesOf(shape);
    require(shape.kind == MediaKind::Video && bytes && *bytes <= owned->size);
    FramePtr frame = newFrame();
    frame->format = shape.format;
    frame->width = shape.width;
    frame->height = shape.height;
    copyTags(shape, *frame);
    av_image_fill_arrays(frame->data, frame->linesize, owned->data, static_cast<AVPixelFormat>(shape.format),
                         shape.width, shape.height, kRowAlignment);
    // Hands the reference to the frame, whose planes point into this buffer and are valid for as
    // long as it is held.
    frame->buf[0] = owned.release();
    return frame;
}

void writeFrame(const AVFrame& frame, const FrameShape& shape, std::span<std::byte> memory) {
    auto* const first = reinterpret_cast<uint8_t*>(memory.data());
    if (shape.kind == MediaKind::Video) {
        av_image_copy_to_buffer(first, static_cast<int>(memory.size()), frame.data, frame.linesize,
                                static_cast<AVPixelFormat>(shape.format), shape.width, shape.height, kRowAlignment);
    } else if (shape.samples > 0) {
        std::vector<uint8_t*> planes = soundPlanes(shape, memory.data());
        // Reads extended_data because a planar sound may have more channels than the eight
        // pointers of data.
        av_samples_copy(planes.data(), frame.extended_data, 0, 0, shape.samples, shape.channels,
                        static_cast<AVSampleFormat>(shape.format));
    }
}

FramePtr readFrame(const FrameShape& shape, std::span<const std::byte> memory) {
    const std::optional<std::size_t> bytes = bytesOf(shape);
    // Must come before the planes are worked out, since the copies below read as many bytes as the
    // shape implies, whatever the span holds.
    require(bytes && *bytes <= memory.size());
    FramePtr frame = newFrame();
    frame->format = shape.format;
    copyTags(shape, *frame);
    const auto* const first = reinterpret_cast<const uint8_t*>(memory.data());
    if (shape.kind == MediaKind::Video) {
        frame->width = shape.width;
        frame->height = shape.height;
        if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
        uint8_t* planes[4] = {};
        int lines[4] = {};
        const auto format = static_cast<AVPixelFormat>(shape.format);
        av_image_fill_arrays(planes, lines, first, format, shape.width, shape.height, kRowAlignment);
        // The new frame may have longer or shorter rows than the memory, so each side is walked by
        // its own line sizes.
        av_image_copy(frame->data, frame->linesize, const_cast<const uint8_t**>(planes), lines, format, shape.width,
                      shape.height);
        return frame;
    }
    frame->sample_rate = shape.sampleRate;
    frame->nb_samples = shape.samples;
    // The shape carries only a channel count, so the frame gets FFmpeg's default layout for it,
    // such as stereo for 2.
    av_channel_layout_default(&frame->ch_layout, shape.channels);
    // av_frame_get_buffer fails without samples, so an empty sound returns with its tags and no
    // buffer.
    if (shape.samples == 0) return frame;
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
    const std::vector<uint8_t*> planes = soundPlanes(shape, memory.data());
    av_samples_copy(frame->extended_data, planes.data(), 0, 0, shape.samples, shape.channels,
                    static_cast<AVSampleFormat>(shape.format));
    return frame;
}

}  // namespace tervyn::engine
