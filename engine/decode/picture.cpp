/*
 * Turns decoded frames into pictures for the renderer. convert() keeps frames that fit NV12 in
 * that layout, copying as little as it can, and sends the others to convertToBgra(). markStill()
 * is a separate step for a finished picture, to be run before it is shared as const.
 */
#include "engine/decode/picture.h"

#include <libyuv/planar_functions.h>

#include <atomic>

namespace tervyn::engine {
namespace {

constexpr int kAlphaByte = 3;

// Whether the renderer's own conversion shows the frame right.
bool fitsNv12(const AVFrame& frame) {
    // Both shifts being 1 means chroma at half width and half height. An odd size fails, as it has
    // no whole number of chroma samples.
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    const bool knownMatrix = frame.colorspace == AVCOL_SPC_BT709 || frame.colorspace == AVCOL_SPC_BT470BG ||
                             frame.colorspace == AVCOL_SPC_SMPTE170M || frame.colorspace == AVCOL_SPC_UNSPECIFIED;
    return layout && layout->log2_chroma_w == 1 && layout->log2_chroma_h == 1 && !hasAlpha(frame) && knownMatrix &&
           sizeOf(frame) == sizeOf(frame).even();
}

// One alpha below 255 clears a bit of the running AND for good. Takes rows without padding, since
// it walks the pixels as a single block.
bool isOpaque(const AVFrame& bgra) {
    uint8_t alpha = UINT8_MAX;
    const size_t size = sizeOf(bgra).byteCount();
    for (size_t i = kAlphaByte; i < size; i += kBytesPerPixel) alpha &= bgra.data[0][i];
    return alpha == UINT8_MAX;
}

}  // namespace

void markStill(Picture& picture) {
    static std::atomic<uint32_t> stillCount{0};
    // Keys run from 1 to INT32_MAX and then start again at 1, so 0 stays the mark of a picture
    // without a key. The counter is atomic because threads may mark pictures at the same time.
    picture.cacheKey = static_cast<int32_t>(stillCount++ % INT32_MAX) + 1;
    picture.opaque = picture.frame->format != AV_PIX_FMT_BGRA || isOpaque(*picture.frame);
}

Picture PictureConverter::convert(const AVFrame& frame) {
    if (!fitsNv12(frame)) return convertToBgra(frame);
    // A negative line size means rows stored bottom up; those frames go through the scaler.
    const bool topDown = frame.linesize[0] > 0 && frame.linesize[1] > 0;
    Picture picture{.sourceSize = sizeOf(frame)};
    if (topDown && (frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P)) {
        picture.frame = interleaveChroma(frame);
    } else if (topDown && frame.format == AV_PIX_FMT_NV12) {
        picture.frame = sharedFrame(frame);
    } else {
        picture.frame = scaler_.convert(frame, sizeOf(frame), AV_PIX_FMT_NV12);
    }
    return picture;
}

Picture PictureConverter::convertToBgra(const AVFrame& frame) {
    // Padded rows need a copy: at a width of 100 the line size has to be exactly 400 bytes.
    const bool ready = frame.format == AV_PIX_FMT_BGRA && frame.linesize[0] == sizeOf(frame).stride();
    return {.frame = ready ? sharedFrame(frame) : scaler_.convert(frame, sizeOf(frame), AV_PIX_FMT_BGRA),
            .sourceSize = sizeOf(frame),
            .opaque = !hasAlpha(frame)};
}

FramePtr PictureConverter::interleaveChroma(const AVFrame& frame) {
    FramePtr nv12 = newFrame();
    nv12->width = frame.width;
    nv12->height = frame.height;
    nv12->format = AV_PIX_FMT_NV12;
    nv12->colorspace = frame.colorspace;
    // NV12 has no full-range twin as YUV420P has in YUVJ420P, so the range must be stated on the
    // frame.
    nv12->color_range = isFullRange(frame) ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;

    // The reference keeps the luma pixels alive after the decoder lets go of its frame; they are
    // not copied.
    nv12->buf[0] = allocated(av_buffer_ref(allocated(av_frame_get_plane_buffer(const_cast<AVFrame*>(&frame), 0))));
    nv12->data[0] = frame.data[0];
    nv12->linesize[0] = frame.linesize[0];

    // U and V together take half as many bytes as the luma: 1920 by 1080 needs 1,036,800, which is
    // 540 rows of 960 pairs. fitsNv12 has made sure both sides are even.
    nv12->buf[1] = chromaPool_.getBlock(static_cast<size_t>(frame.width) * frame.height / 2);
    nv12->data[1] = nv12->buf[1]->data;
    nv12->linesize[1] = frame.width;
    libyuv::MergeUVPlane(frame.data[1], frame.linesize[1], frame.data[2], frame.linesize[2], nv12->data[1],
                         nv12->linesize[1], frame.width / 2, frame.height / 2);
    return nv12;
}

}  // namespace tervyn::engine
