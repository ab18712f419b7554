/*
 * Encodes frames as one video stream, numbering them in the order of the write calls. The
 * constructor settles pixel format, colours, rates and speed, opens the encoder and adds the
 * stream, so it has to run before the muxer starts. convert brings a frame into the form that
 * write takes, and write passes it to the muxer, for GIF by way of a filter graph that reduces the
 * colours. finish empties that graph before it drains the encoder.
 */
#include "engine/output/video_encoder.h"

#include <libyuv/convert.h>

#include "engine/output/encoder_names.h"
#include "platform/text.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace tervyn::engine {
namespace {

// For encoders without a constant-quality mode, whose own default is far too low.
constexpr double kDefaultBitsPerPixel = 0.25;
// Each frame is split because it is needed twice: to make its own palette and to be drawn with it.
// new=1 takes up the new palette for every frame.
constexpr char kPaletteChain[] = "split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1";

AVPixelFormat pixelFormatFor(const AVCodec& codec) {
    if (codec.id == AV_CODEC_ID_GIF) return AV_PIX_FMT_PAL8;
    if (codec.id == AV_CODEC_ID_MJPEG) return AV_PIX_FMT_YUVJ420P;
    if (!codec.pix_fmts) return AV_PIX_FMT_YUV420P;
    for (const AVPixelFormat* format = codec.pix_fmts; *format != AV_PIX_FMT_NONE; ++format) {
        if (*format == AV_PIX_FMT_YUV420P) return *format;
    }
    // Without plain 4:2:0, the listed format that loses least from opaque RGB is taken; the 0 says
    // that alpha does not matter.
    return avcodec_find_best_pix_fmt_of_list(codec.pix_fmts, AV_PIX_FMT_BGR24, 0, nullptr);
}

// The matrix is the one that libyuv has vector code for; the primaries are those of the sRGB frames.
void tagColours(AVCodecContext& encoder) {
    // RGB and palette formats have no YUV matrix or range to declare.
    if (av_pix_fmt_desc_get(encoder.pix_fmt)->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) return;
    encoder.colorspace = AVCOL_SPC_SMPTE170M;
    encoder.color_range = encoder.pix_fmt == AV_PIX_FMT_YUVJ420P ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    encoder.color_primaries = AVCOL_PRI_BT709;
    encoder.color_trc = AVCOL_TRC_BT709;
}

void setRates(AVCodecContext& encoder, const VideoSettings& settings) {
    const FrameGrid grid(settings.frameRate);
    encoder.framerate = {grid.numerator(), grid.denominator()};
    encoder.time_base = av_inv_q(encoder.framerate);
    if (settings.keyFrameInterval > 0) {
        // An interval that comes to index 0 becomes 1, which makes every frame a key frame; 0 is
        // no usable distance.
        encoder.gop_size = static_cast<int>(std::clamp<int64_t>(grid.indexAt(settings.keyFrameInterval), 1, INT32_MAX));
    }
    // An encoder with a "crf" option keeps a bit rate of 0 and goes by quality. Others get a
    // computed one: 1280x720 at 30 frames a second gives 0.25 * 921600 * 30 = 6912000.
    const bool constantQuality = encoder.codec->priv_class && av_opt_find(encoder.priv_data, "crf", nullptr, 0, 0);
    encoder.bit_rate = settings.bitRate;
    if (settings.bitRate == 0 && !constantQuality) {
        encoder.bit_rate = static_cast<int64_t>(
            std::min<double>(kDefaultBitsPerPixel * encoder.width * encoder.height * settings.frameRate, INT32_MAX));
    }
    // Below one frame a second, a single frame may need the bits of several seconds: 1000000 at a
    // rate of 0.1 gives a tolerance of 10000000. The encoder's default is the lower bound.
    encoder.bit_rate_tolerance = static_cast<int>(std::clamp<double>(
        encoder.bit_rate / std::min(settings.frameRate, 1.0), encoder.bit_rate_tolerance, INT32_MAX));
}

void chooseSpeed(const AVCodec& codec, Options& options) {
    const std::string_view name = codec.name;
    if (name.starts_with("libx26")) options.set("preset", "veryfast");
    if (name == "libx265") options.set("x265-params", "log-level=none");
    if (name.starts_with("libvpx") || name == "libaom-av1") {
        options.set("cpu-used", "5");
        options.set("row-mt", "1");
        options.set("crf", "30");
    }
}

}  // namespace

VideoEncoder::VideoEncoder(Muxer& muxer, const VideoSettings& settings) : muxer_(muxer) {
    const AVCodec& codec = findEncoder(AVMEDIA_TYPE_VIDEO, settings.codec, muxer.defaultVideoCodec());
    encoder_.reset(allocated(avcodec_alloc_context3(&codec)));
    encoder_->width = settings.size.width;
    encoder_->height = settings.size.height;
    encoder_->sample_aspect_ratio = {1, 1};
    encoder_->pix_fmt = pixelFormatFor(codec);
    encoder_->thread_count = settings.threads;
    if (muxer.wantsGlobalHeaders()) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Both calls read what is set above: the colours depend on pix_fmt, the default bit rate on
    // width and height.
    tagColours(*encoder_);
    setRates(*encoder_, settings);

    Options options;
    chooseSpeed(codec, options);
    if (!settings.profile.empty()) options.set("profile", lowerCaseAscii(settings.profile));
    check(avcodec_open2(encoder_.get(), &codec, options.get()), ErrorKind::VideoEncoderRefused, codec.name);
    stream_ = &muxer.addStream(*encoder_);
}

// An MJPEG stream is also I420, but in full range.
bool VideoEncoder::takesI420() const {
    return encoder_->pix_fmt == AV_PIX_FMT_YUV420P && encoder_->color_range == AVCOL_RANGE_MPEG &&
           encoder_->colorspace == AVCOL_SPC_SMPTE170M;
}

FramePtr VideoEncoder::convert(const AVFrame& frame) {
    // For GIF the frame keeps its full colours here, since the palette is made later, in write.
    if (encoder_->pix_fmt == AV_PIX_FMT_PAL8) return scaler_.convert(frame, sizeOf(frame), AV_PIX_FMT_BGRA);
    if (encoder_->pix_fmt != AV_PIX_FMT_YUV420P) return scaler_.convert(frame, sizeOf(frame), encoder_->pix_fmt);
    FramePtr yuv = pool_.get(sizeOf(frame), AV_PIX_FMT_YUV420P);
    // libyuv names the channels from the last byte to the first.
    const auto toI420 = frame.format == AV_PIX_FMT_RGBA ? libyuv::ABGRToI420 : libyuv::ARGBToI420;
    // libyuv writes limited range here, as tagColours declares for this format.
    toI420(frame.data[0], frame.linesize[0], yuv->data[0], yuv->linesize[0], yuv->data[1], yuv->linesize[1],
           yuv->data[2], yuv->linesize[2], frame.width, frame.height);
    return yuv;
}

int64_t VideoEncoder::frameBytes() const {
    // Mirrors convert: a 1280x720 frame takes 3686400 bytes as BGRA for GIF, but 1382400 as
    // YUV420P.
    const AVPixelFormat format = encoder_->pix_fmt == AV_PIX_FMT_PAL8 ? AV_PIX_FMT_BGRA : encoder_->pix_fmt;
    return av_image_get_buffer_size(format, encoder_->width, encoder_->height, 1);
}

void VideoEncoder::write(FramePtr frame) {
    // The time base is one frame, so the running count is the timestamp.
    frame->pts = frameCount_++;
    if (encoder_->pix_fmt != AV_PIX_FMT_PAL8) return muxer_.encode(*encoder_, *stream_, frame.get());
    // The frames are composed over black, so their alpha is not to punch holes.
    frame->format = AV_PIX_FMT_BGR0;
    // The graph takes its input size and format from the first frame, so the format is relabelled
    // before; the pixel bytes stay as they are.
    if (!palette_) palette_.emplace(kPaletteChain, *frame, encoder_->time_base, FilterGraph::Origin::Engine);
    palette_->push(frame.get());
    writePaletteFrames();
}

void VideoEncoder::finish() {
    if (palette_) {
        // Null ends the graph's input, so that frames it still holds come out before the encoder
        // is told to end.
        palette_->push(nullptr);
        writePaletteFrames();
    }
    muxer_.encode(*encoder_, *stream_, nullptr);
}

void VideoEncoder::writePaletteFrames() {
    while (const FramePtr frame = palette_->pull()) muxer_.encode(*encoder_, *stream_, frame.get());
}

}  // namespace tervyn::engine
