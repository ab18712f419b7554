/*
 * Gives out the pictures of a WebP file as BGRA frames, using libwebp's animation decoder for
 * stills and animations alike. The constructor loads the whole file and fails unless the decoder
 * accepts it; next() then walks forward through the pictures, and seek() can only return to the
 * first.
 */
#include "engine/decode/webp_frames.h"

#include <webp/demux.h>

#include <array>
#include <cstring>

#include "platform/files.h"

namespace tervyn::engine {

bool isWebpFile(const std::string& path) {
    std::array<char, 12> head{};
    const File file = fileExists(path) ? FileOpenUtf8(path, "rb") : nullptr;
    // Reading the 12 bytes as one item makes a shorter file fail. Bytes 4 to 7 hold a size and are
    // not compared.
    if (!file || std::fread(head.data(), head.size(), 1, file.get()) != 1) return false;
    const std::string_view text(head.data(), head.size());
    return text.starts_with("RIFF") && text.ends_with("WEBP");
}

WebpFrames::WebpFrames(const std::string& path)
    : bytes_(readFile(path).value_or("")), decoder_(nullptr, WebPAnimDecoderDelete) {
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()};
    WebPAnimDecoderOptions options;
    if (WebPGetInfo(data.bytes, data.size, &size_.width, &size_.height) && size_.isValid() &&
        WebPAnimDecoderOptionsInit(&options)) {
        options.color_mode = MODE_BGRA;
        decoder_.reset(WebPAnimDecoderNew(&data, &options));
    }
    WebPAnimInfo info;
    if (!decoder_ || !WebPAnimDecoderGetInfo(decoder_.get(), &info)) fail(ErrorKind::CannotOpen, "cannot open " + path);
    size_ = {static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height)};
    frameCount_ = static_cast<int>(info.frame_count);
}

int64_t WebpFrames::duration() const {
    int64_t total = 0;
    WebPIterator frame;
    // Frames are numbered from 1.
    if (frameCount_ > 1 && WebPDemuxGetFrame(WebPAnimDecoderGetDemuxer(decoder_.get()), 1, &frame)) {
        do {
            total += frame.duration * kMillisecond;
        } while (WebPDemuxNextFrame(&frame));
        WebPDemuxReleaseIterator(&frame);
    }
    return clampTime(total);
}

FramePtr WebpFrames::next(int64_t) {
    uint8_t* canvas = nullptr;
    int endMilliseconds = 0;
    if (!WebPAnimDecoderGetNext(decoder_.get(), &canvas, &endMilliseconds)) return nullptr;
    FramePtr frame = pool_.get(size_, AV_PIX_FMT_BGRA);
    // The canvas belongs to the decoder, which draws the next picture over it.
    std::memcpy(frame->data[0], canvas, size_.byteCount());
    // The decoder tells when a picture ends, so its start is the end of the one before. Pictures
    // of 100 and 50 ms end at 100 and 150, and get the times 0 and 100 ms.
    frame->pts = nextTime_;
    nextTime_ = endMilliseconds * kMillisecond;
    return frame;
}

void WebpFrames::seek(int64_t) {
    WebPAnimDecoderReset(decoder_.get());
    nextTime_ = 0;
}

}  // namespace tervyn::engine
