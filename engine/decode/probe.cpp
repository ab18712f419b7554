/*
 * Finds out a file's streams, picture size, rate and duration, and counts its frames. WebP files
 * go to WebpFrames, the others to a Demuxer opened for the one call. probe() describes the streams
 * first and takes the duration last, because durationOf may seek or read packets up to the end and
 * does not rewind. How the duration is found depends on what the container can state, from the
 * header alone to a pass over the whole file.
 */
#include "engine/decode/probe.h"

#include "engine/decode/demuxer.h"
#include "engine/decode/webp_frames.h"
#include "platform/text.h"

namespace tervyn::engine {
namespace {

int32_t bitRateOf(const AVCodecParameters& codec) {
    // FFmpeg's 64-bit rate is 0 where unknown, and a larger one than the field holds is cut to
    // INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(codec.bit_rate, 0, INT32_MAX));
}

EngineAudioInfo describeAudio(const AVCodecParameters& codec) {
    EngineAudioInfo info{
        .channels = codec.ch_layout.nb_channels, .sampleRate = codec.sample_rate, .bitRate = bitRateOf(codec)};
    setFieldText(info.codecName, avcodec_get_name(codec.codec_id));
    return info;
}

EngineVideoInfo describeVideo(const Demuxer& demuxer) {
    AVStream* stream = demuxer.video();
    const AVCodecParameters& codec = *stream->codecpar;
    const int rotation = demuxer.rotation();
    const PixelSize stored{codec.width, codec.height};
    const PixelSize upright = stored.turned(rotation);
    const AVRational pixelShape = av_guess_sample_aspect_ratio(&demuxer.context(), stream, nullptr);
    // A pixel shape of 0 is unknown and counts as square. For 720 by 576 with pixels of 16:15 this
    // gives 1.333, and 0.75 if the picture lies on its side.
    const double storedAspect = (pixelShape.num > 0 ? av_q2d(pixelShape) : 1) * stored.width / stored.height;
    const bool onItsSide = rotation / kQuarterTurn % 2 != 0;
    const AVRational rate = av_guess_frame_rate(&demuxer.context(), stream, nullptr);

    // Size and aspect ratio describe the upright picture, while the rotation is what the stored
    // one still needs. A still picture or an unknown rate is reported as 0.
    EngineVideoInfo info{.width = upright.width,
                         .height = upright.height,
                         .bitRate = bitRateOf(codec),
                         .frameRate = rate.den > 0 && !demuxer.isStillPicture() ? av_q2d(rate) : 0,
                         .aspectRatio = onItsSide ? 1 / storedAspect : storedAspect,
                         .rotation = rotation};
    setFieldText(info.codecName, avcodec_get_name(codec.codec_id));
    if (const char* profile = avcodec_profile_name(codec.codec_id, codec.profile)) setFieldText(info.profile, profile);
    return info;
}

// Both are the greatest values seen, not those of the last packet, since packets arrive in
// decoding order.
struct Extent {
    int64_t lastStart = 0;
    int64_t end = 0;
};

// Reads the rest of the file without decoding it.
Extent measure(const Demuxer& demuxer, const AVStream& stream) {
    // Starts wherever the demuxer stands, so a seek beforehand limits it to the tail of the file.
    Extent extent;
    for (const PacketPtr packet = newPacket(); av_read_frame(&demuxer.context(), packet.get()) >= 0;) {
        // Packets marked for discarding are decoded but not shown, so they do not count towards
        // the length.
        if (packet->stream_index == stream.index && !(packet->flags & AV_PKT_FLAG_DISCARD)) {
            // A packet without a timestamp is taken to follow the latest end so far.
            const int64_t start = packet->pts == AV_NOPTS_VALUE ? extent.end : demuxer.timeOf(stream, packet->pts);
            const int64_t length = clampTime(av_rescale_q(packet->duration, stream.time_base, kMicroseconds));
            // Frames of 40 ms arriving with starts 0, 120, 40 and 80 give a last start of 120 and
            // an end of 160.
            extent = {std::max(extent.lastStart, start), std::max(extent.end, clampTime(start + length))};
        }
        av_packet_unref(packet.get());
    }
    return extent;
}

// Headers add up decoding times. With reordered frames at a variable rate, the last frames are shown after that sum.
int64_t endOfLastFrame(const Demuxer& demuxer, const AVStream& video, int64_t declared) {
    // Only a stream with reordering whose base rate differs from its average can overrun. The
    // others are spared the seek and the reading.
    const AVRational rate = video.r_frame_rate;
    const bool mayOverrun =
        video.codecpar->video_delay > 0 && rate.num > 0 && av_cmp_q(rate, video.avg_frame_rate) != 0;
    if (!mayOverrun || av_seek_frame(&demuxer.context(), video.index, demuxer.timestampOf(video, declared),
                                     AVSEEK_FLAG_BACKWARD) < 0) {
        return declared;
    }
    const int64_t lastStart = measure(demuxer, video).lastStart;
    // The last frame lasts one frame at the base rate: with 10 s declared and a last start of
    // 10.02 s at 25 a second, the end is 10.06 s. A last start before the declared end leaves that
    // end as it is.
    return lastStart < declared ? declared : clampTime(lastStart + av_rescale(kSecond, rate.den, rate.num));
}

std::optional<int64_t> nextDecodingTime(const Demuxer& demuxer, const AVStream& video) {
    for (const PacketPtr packet = newPacket(); av_read_frame(&demuxer.context(), packet.get()) >= 0;) {
        const bool found = packet->stream_index == video.index && packet->dts != AV_NOPTS_VALUE;
        // The time is worked out before the packet is unreferenced, which resets its fields.
        const int64_t time = found ? demuxer.timeOf(video, packet->dts) : 0;
        av_packet_unref(packet.get());
        if (found) return time;
    }
    return std::nullopt;
}

// Where the last frame ends in the order of decoding; nothing when no time after the seek is known.
std::optional<int64_t> endOfDecoding(const Demuxer& demuxer, const AVStream& video) {
    SeekLanding landing(demuxer);
    std::optional<int64_t> end;
    for (const PacketPtr packet = newPacket(); av_read_frame(&demuxer.context(), packet.get()) >= 0;) {
        // The landing must see packets of this stream alone, so it is asked last. Each later
        // packet overwrites the end, and the final one counts.
        if (packet->stream_index == video.index && packet->dts != AV_NOPTS_VALUE && landing.isPassed(*packet)) {
            end = demuxer.timeOf(video, packet->dts) +
                  clampTime(av_rescale_q(packet->duration, video.time_base, kMicroseconds));
        }
        av_packet_unref(packet.get());
    }
    return end;
}

// A program stream states its length up to its last stamp, which its last frames may not carry. Its frames are
// decoded at a steady pace and each is shown once, so they are shown as long as they take to decode.
int64_t endOfProgramStream(const Demuxer& demuxer, const AVStream& video, int64_t declared) {
    constexpr int64_t kReadBack = 2 * kSecond;
    // Must come before the seek, while the demuxer still stands at the start of the file.
    const std::optional<int64_t> start = nextDecodingTime(demuxer, video);
    const int64_t from = demuxer.timestampOf(video, std::max<int64_t>(declared - kReadBack, 0));
    if (!start || av_seek_frame(&demuxer.context(), video.index, from, AVSEEK_FLAG_BACKWARD) < 0) return declared;
    const std::optional<int64_t> end = endOfDecoding(demuxer, video);
    // Decoding from -0.08 s to 9.96 s makes 10.04 s, which replaces a declared 9.8 s. A shorter
    // result never reduces the declared length.
    return end ? std::max(declared, clampTime(*end - *start)) : declared;
}

int64_t durationOf(const Demuxer& demuxer) {
    if (demuxer.isLive()) return kEndless;
    if (demuxer.isStillPicture()) return 0;
    // The constructor refuses a file with neither stream, so without video there is sound.
    const AVStream& lead = demuxer.video() ? *demuxer.video() : *demuxer.audio();
    const int64_t declared = demuxer.declaredEnd(lead).value_or(0);
    // With no usable length in the header the whole file is read, which takes longer the larger it
    // is.
    if (declared <= 0) return measure(demuxer, lead).end;
    if (!demuxer.video()) return declared;
    if (demuxer.isProgramStream()) return endOfProgramStream(demuxer, lead, declared);
    return endOfLastFrame(demuxer, lead, declared);
}

MediaFacts probeWebp(const std::string& path) {
    const WebpFrames frames(path);
    MediaFacts facts{.duration = frames.duration()};
    const auto [width, height] = frames.size();
    facts.video = {.codecName = "webp", .width = width, .height = height, .aspectRatio = 1.0 * width / height};
    // The mean rate: 10 frames over 2 s give 5. The check keeps a picture of no duration from
    // dividing by 0.
    if (facts.duration > 0) facts.video.frameRate = 1.0 * frames.frameCount() * kSecond / facts.duration;
    return facts;
}

}  // namespace

MediaFacts probe(const std::string& path) {
    if (isWebpFile(path)) return probeWebp(path);
    const Demuxer demuxer(path);
    MediaFacts facts;
    if (demuxer.audio()) facts.audio = describeAudio(*demuxer.audio()->codecpar);
    if (demuxer.video()) facts.video = describeVideo(demuxer);
    facts.duration = durationOf(demuxer);
    return facts;
}

int countFrames(const std::string& path) {
    if (isWebpFile(path)) return WebpFrames(path).frameCount();
    const Demuxer demuxer(path);
    // A live stream has no end to count up to, so it is refused along with files without video.
    require(demuxer.video() && !demuxer.isLive());
    int count = 0;
    for (const PacketPtr packet = newPacket(); av_read_frame(&demuxer.context(), packet.get()) >= 0;) {
        // Counts the packets of the video without decoding them, taking each for one frame.
        count += packet->stream_index == demuxer.video()->index;
        av_packet_unref(packet.get());
    }
    return count;
}

}  // namespace tervyn::engine
