/*
 * Converts pictures between pixel formats and sizes with swscale, into frames whose memory is
 * recycled. Scaler::convert takes a target from its pool, tags it, and lets prepare reuse or
 * rebuild the swscale context before scaling. The tags must be set before prepare runs, because it
 * reads the target's range from them. Frames from the pool have their planes packed without gaps,
 * which copyFrame relies on.
 */
#include "engine/base/pixels.h"

#include <libyuv/rotate_argb.h>

#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace tervyn::engine {
namespace {

// swscale's vector code may touch a little more than the last row.
constexpr size_t kTailPadding = 256;
// One in the 16.16 fixed point that swscale takes for contrast and saturation, which leaves both
// unchanged.
constexpr int kNeutral = 1 << 16;

const AVPixFmtDescriptor& describe(int format) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    if (!descriptor) fail(ErrorKind::CannotDecode, "unknown pixel format");
    return *descriptor;
}

// Palette formats count as RGB because their palette entries are RGB colours.
bool isRgb(int format) {
    return describe(format).flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL);
}

// swscale wants the range told apart from the layout.
AVPixelFormat withoutRange(int format) {
    switch (format) {
        case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
        case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
        default: return static_cast<AVPixelFormat>(format);
    }
}

size_t byteCount(PixelSize size, AVPixelFormat format) {
    const int bytes = av_image_get_buffer_size(format, size.width, size.height, 1);
    if (bytes < 0) throw std::bad_alloc();
    return bytes;
}

}  // namespace

// Keeps blocks of one size at a time, so a caller that alternates between sizes rebuilds the pool
// at each change. FFmpeg frees a dropped pool only when its last block comes back, so frames still
// in use stay valid. The caller owns the reference it gets, and a recycled block still holds old
// pixels.
AVBufferRef* FramePool::getBlock(size_t bytes) {
    if (!pool_ || bytes != blockSize_) {
        pool_.reset(allocated(av_buffer_pool_init(bytes + kTailPadding, nullptr)));
        blockSize_ = bytes;
    }
    return allocated(av_buffer_pool_get(pool_.get()));
}

FramePtr FramePool::get(PixelSize size, AVPixelFormat format) {
    FramePtr frame = newFrame();
    frame->width = size.width;
    frame->height = size.height;
    frame->format = format;
    frame->buf[0] = getBlock(byteCount(size, format));
    av_image_fill_arrays(frame->data, frame->linesize, frame->buf[0]->data, format, size.width, size.height, 1);
    return frame;
}

FramePtr copyFrame(PixelSize size, AVPixelFormat format, const uint8_t* pixels) {
    FramePtr frame = FramePool().get(size, format);
    // One copy covers all planes, as they follow each other from data[0]: a 4 x 4 YUV420P picture
    // is 16 + 4 + 4 = 24 bytes, which `pixels` must hold.
    std::memcpy(frame->data[0], pixels, byteCount(size, format));
    return frame;
}

// Gray counts as full range unless it is tagged as limited; other formats need the JPEG tag or a
// YUVJ format. So untagged GRAY8 is full, untagged YUV420P is not, and untagged YUVJ420P is.
bool isFullRange(const AVFrame& frame) {
    const bool gray = describe(frame.format).nb_components < 3 && frame.color_range != AVCOL_RANGE_MPEG;
    return gray || frame.color_range == AVCOL_RANGE_JPEG || withoutRange(frame.format) != frame.format;
}

bool hasAlpha(const AVFrame& frame) {
    return describe(frame.format).flags & AV_PIX_FMT_FLAG_ALPHA;
}

FramePtr Scaler::convert(const AVFrame& frame, PixelSize size, AVPixelFormat format) {
    FramePtr target = pool_.get(size, format);
    if (!isRgb(frame.format) && !isRgb(format)) {
        target->colorspace = frame.colorspace;
        target->color_range = isFullRange(frame) ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    }
    prepare(frame, *target);
    check(sws_scale(context_.get(), frame.data, frame.linesize, 0, frame.height, target->data, target->linesize),
          ErrorKind::CannotDecode, "converting a picture");
    return target;
}

void Scaler::prepare(const AVFrame& frame, const AVFrame& target) {
    const Setup setup{sizeOf(frame),      frame.format,   frame.colorspace,
                      isFullRange(frame), sizeOf(target), static_cast<AVPixelFormat>(target.format)};
    // The target's range is not part of the setup, because it follows from the source's range or
    // from the target format alone.
    if (context_ && setup == setup_) return;
    constexpr int kFlags = SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
    context_.reset(sws_getContext(frame.width, frame.height, withoutRange(frame.format), target.width, target.height,
                                  withoutRange(target.format), kFlags, nullptr, nullptr, nullptr));
    if (!context_) fail(ErrorKind::CannotDecode, std::string("cannot convert from ") + describe(frame.format).name);
    // The same matrix serves both sides, so a conversion from YUV to YUV leaves the matrix as it
    // was.
    const int* matrix = sws_getCoefficients(isRgb(frame.format) ? SWS_CS_ITU601 : frame.colorspace);
    sws_setColorspaceDetails(context_.get(), matrix, isFullRange(frame), matrix, isFullRange(target), 0, kNeutral,
                             kNeutral);
    setup_ = setup;
}

void drawUpright(Scaler& scaler, const AVFrame& frame, int rotation, PixelSize size, uint8_t* pixels) {
    // Scales before turning, to the size the picture has before the turn: for 1080 x 1920 at 90
    // degrees that is 1920 x 1080. The rotation must be 0, 90, 180 or 270, the values of libyuv's
    // modes. What libyuv calls ARGB is BGRA in memory.
    const FramePtr scaled = scaler.convert(frame, size.turned(rotation), AV_PIX_FMT_BGRA);
    libyuv::ARGBRotate(scaled->data[0], scaled->linesize[0], pixels, size.stride(), scaled->width, scaled->height,
                       static_cast<libyuv::RotationMode>(rotation));
}

}  // namespace tervyn::engine
