/*
 * Helpers over FFmpeg that allocate sound frames, turn negative results into failures, and open
 * files and RTMP addresses for reading or writing. openIo() returns FFmpeg's result and does not
 * throw for it, so its caller has to look at it.
 */
#include "engine/base/av.h"

#include <array>

#include "engine/base/engine_log.h"
#include "platform/text.h"

namespace tervyn::engine {
namespace {
constexpr int64_t kNetworkTimeout = 5 * kSecond;
}

FramePtr newAudioFrame(AudioFormat format, AVSampleFormat sampleFormat, int samples) {
    FramePtr frame = newFrame();
    frame->format = sampleFormat;
    frame->sample_rate = format.sampleRate;
    frame->nb_samples = samples;
    av_channel_layout_default(&frame->ch_layout, format.channels);
    // The format, sample count and layout must be set by now, as FFmpeg sizes the buffer by them.
    // The samples are not cleared.
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
    return frame;
}

void check(int result, ErrorKind kind, const std::string& what, std::source_location where) {
    if (result >= 0) return;
    std::array<char, AV_ERROR_MAX_STRING_SIZE> reason{};
    av_strerror(result, reason.data(), reason.size());
    fail(kind, what + ": " + reason.data(), where);
}

bool isRtmpAddress(const std::string& path) {
    const size_t schemeEnd = path.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string scheme = lowerCaseAscii(path.substr(0, schemeEnd));
    return std::ranges::count(std::array{"rtmp", "rtmps", "rtmpt", "rtmpe", "rtmpte", "rtmpts"}, scheme) > 0;
}

std::string loggedName(const std::string& path) {
    return isRtmpAddress(path) ? "the stream" : path;
}

int openIo(IoPtr& io, const std::string& path, int flags, const AVIOInterruptCB& interrupt) {
    captureFfmpegLog();
    Options options;
    // The prefix keeps FFmpeg from taking a file name such as "concat:a" for a protocol.
    std::string url = "file:" + path;
    if (isRtmpAddress(path)) {
        const size_t schemeEnd = path.find(':');
        url = lowerCaseAscii(path.substr(0, schemeEnd)) + path.substr(schemeEnd);
        options.set("rw_timeout", std::to_string(kNetworkTimeout));
    }
    AVIOContext* opened = nullptr;
    const int result = avio_open2(&opened, url.c_str(), flags, &interrupt, options.get());
    io.reset(opened);
    return result;
}

}  // namespace tervyn::engine
