/*
 * Reads one stream of a media file through FFmpeg and gives out its decoded frames with times in
 * microseconds. next() asks the decoder for a frame and, when that runs dry, has feed() send it
 * one more packet; on the way readPacket() filters packets, chooseSkipping() decides what may stay
 * undecoded and stamp() sets the frame's time. seek() either moves within the open file or opens
 * file and decoder afresh, and leaves flags and an expected time that the following reads act
 * upon.
 */
#include "engine/decode/stream_decoder.h"

#include <span>
#include <utility>

#include "platform/system.h"

namespace tervyn::engine {
namespace {

constexpr int64_t kShortJump = kSecond;
constexpr int64_t kShortJumpWithoutIndex = 3 * kSecond;
constexpr int64_t kAssumedFrameLength = 40 * kMillisecond;
// Containers may round the times of packets to milliseconds.
constexpr int64_t kPacketRounding = kMillisecond;
constexpr int64_t kPixelsPerThread = 640 * 540;
constexpr int kMaxThreads = 8;

// Each thread holds frames of its own, and small pictures decode faster than they are drawn.
int decoderThreads(const AVCodecParameters& codec) {
    // 1920x1080 gives 2073600 / 345600 = 6 threads and 3840x2160 gives 24, cut to 8. A picture of
    // 640x480 gives 0, raised to 1.
    const int64_t wanted = int64_t{codec.width} * codec.height / kPixelsPerThread;
    return static_cast<int>(std::clamp<int64_t>(wanted, 1, std::clamp(processorCount(), 1, kMaxThreads)));
}

const AVCodec* findDecoder(const AVStream& stream) {
    const AVCodecID id = stream.codecpar->codec_id;
    // Only libvpx decodes the alpha channel that WebM stores beside the picture.
    if ((id == AV_CODEC_ID_VP8 || id == AV_CODEC_ID_VP9) && av_dict_get(stream.metadata, "alpha_mode", nullptr, 0)) {
        // An FFmpeg built without libvpx gives null here, and the default decoder takes over.
        if (const AVCodec* codec = avcodec_find_decoder_by_name(id == AV_CODEC_ID_VP8 ? "libvpx" : "libvpx-vp9")) {
            return codec;
        }
    }
    return avcodec_find_decoder(id);
}

}  // namespace

StreamDecoder::StreamDecoder(std::string path, AVMediaType type, std::stop_token stop)
    : path_(std::move(path)), type_(type), stop_(std::move(stop)) {
    // The order matters: openDecoder() reads stream_, which openFile() sets.
    openFile();
    openDecoder();
}

void StreamDecoder::openFile() {
    // On a restart this closes the old file, so stream_ points to nothing valid until the next
    // line sets it.
    demuxer_.emplace(path_, stop_);
    stream_ = type_ == AVMEDIA_TYPE_VIDEO ? demuxer_->video() : demuxer_->audio();
    if (!stream_) fail(ErrorKind::CannotDecode, loggedName(path_) + " has no " + av_get_media_type_string(type_));
    for (AVStream* stream : std::span(demuxer_->context().streams, demuxer_->context().nb_streams)) {
        if (stream != stream_) stream->discard = AVDISCARD_ALL;
    }
}

void StreamDecoder::openDecoder() {
    const AVCodec* codec = findDecoder(*stream_);
    decoder_.reset(allocated(avcodec_alloc_context3(codec)));
    check(avcodec_parameters_to_context(decoder_.get(), stream_->codecpar), ErrorKind::CannotDecode, loggedName(path_));
    // The copied codec parameters hold no time base, so the decoder has to be told the unit of the
    // packets' times before it is opened.
    decoder_->pkt_timebase = stream_->time_base;
    decoder_->thread_count = demuxer_->isSeekable() ? decoderThreads(*stream_->codecpar) : 1;
    check(avcodec_open2(decoder_.get(), codec, nullptr), ErrorKind::CannotDecode, loggedName(path_));
}

FramePtr StreamDecoder::next(int64_t wanted) {
    untouched_ = false;
    FramePtr frame = newFrame();
    for (;;) {
        throwIfStopped(stop_);
        // The call clears the frame first, so one frame serves for all the attempts.
        const int result = avcodec_receive_frame(decoder_.get(), frame.get());
        if (result >= 0) {
            stamp(*frame);
            return frame;
        }
        if (result == AVERROR(ENOMEM)) throw std::bad_alloc();
        // Once the decoder has been told of the end, a request for more input cannot be met and
        // counts as the end too; otherwise the loop would never finish.
        if (result == AVERROR_EOF || (drained_ && result == AVERROR(EAGAIN))) return nullptr;
        // Any other error is a damaged frame, which players pass over too.
        if (result == AVERROR(EAGAIN)) feed(wanted);
    }
}

void StreamDecoder::feed(int64_t wanted) {
    drained_ = !readPacket();
    if (!drained_) chooseSkipping(wanted);
    // A null packet makes the decoder give out the frames it still holds. feed() runs only after
    // the decoder has asked for input, so it has room for a packet.
    avcodec_send_packet(decoder_.get(), drained_ ? nullptr : packet_.get());
    av_packet_unref(packet_.get());
}

bool StreamDecoder::readPacket() {
    // A read that fails for another reason than the end of the file also ends the stream.
    while (av_read_frame(&demuxer_->context(), packet_.get()) >= 0) {
        // A packet without data would be taken by the decoder for the end of the stream.
        if (packet_->stream_index == stream_->index && packet_->size > 0) {
            // landing_ is empty before the first seek. It is used only while a key frame is
            // awaited, a state that seek() enters together with filling it.
            const bool timeKnown = !awaitsKeyFrame_ || landing_->isPassed(*packet_);
            if (timeKnown && (packet_->flags & AV_PKT_FLAG_KEY)) awaitsKeyFrame_ = false;
            if (!awaitsKeyFrame_) return true;
        }
        av_packet_unref(packet_.get());
    }
    return false;
}

// A frame that no other refers to need not be decoded once a later one is known to be due.
void StreamDecoder::chooseSkipping(int64_t wanted) {
    // The choice holds for one packet, so it starts from full decoding each time.
    decoder_->skip_frame = AVDISCARD_DEFAULT;
    if (packet_->pts == AV_NOPTS_VALUE) return;
    const int64_t time = timeOf(packet_->pts);
    // Packets come in decoding order, so the last one read need not end last.
    lastPacketEnd_ =
        std::max(lastPacketEnd_, time + clampTime(av_rescale_q(packet_->duration, stream_->time_base, kMicroseconds)));
    // With 100 ms wanted and packets at 0, 80 and 40 ms, the third is superseded by the second and
    // need not be decoded unless others refer to it. The second comparison keeps frames when a
    // later call wants an earlier time than the one noted.
    if (time < latestBeforeWanted_ && latestBeforeWanted_ <= wanted) {
        decoder_->skip_frame = AVDISCARD_NONREF;
    } else if (time <= wanted) {
        latestBeforeWanted_ = time;
    }
}

void StreamDecoder::stamp(AVFrame& frame) {
    const bool known = frame.best_effort_timestamp != AV_NOPTS_VALUE;
    frame.pts = known ? timeOf(frame.best_effort_timestamp) : expectedTime_;
    if (liveRestart_) {
        // If 5 s was asked for and the next frame says 2 s, the offset grows by 3 s: this frame
        // gets 5 s, and one at 2.04 s gets 5.04 s through timeOf().
        liveOffset_ += *liveRestart_ - frame.pts;
        frame.pts = *std::exchange(liveRestart_, std::nullopt);
    }
    int64_t length = kAssumedFrameLength;
    if (frame.sample_rate > 0) {
        // Sound has an exact length: 1024 samples at 48000 Hz last 21333 microseconds.
        length = av_rescale(frame.nb_samples, kSecond, frame.sample_rate);
    } else if (frame.pkt_duration > 0) {
        length = clampTime(av_rescale_q(frame.pkt_duration, stream_->time_base, kMicroseconds));
    }
    expectedTime_ = clampTime(frame.pts + length);
}

int64_t StreamDecoder::timeOf(int64_t timestamp) const {
    // Packets and frames share this conversion, which lets keptFramesBack() compare their times.
    return demuxer_->timeOf(*stream_, timestamp) - demuxer_->reorderingDelay(*stream_) + liveOffset_;
}

void StreamDecoder::seek(int64_t time) {
    latestBeforeWanted_ = -kEndless;
    if (demuxer_->isLive()) {
        liveRestart_ = time;
        return;
    }
    const bool seeks = time > 0 && demuxer_->isSeekable();
    // Nothing has been read since the file was opened, so it already stands at its start.
    if (untouched_ && !seeks) return;
    drained_ = awaitsKeyFrame_ = false;
    if (seeks && av_seek_frame(&demuxer_->context(), stream_->index, demuxer_->timestampOf(*stream_, time),
                               AVSEEK_FLAG_BACKWARD) >= 0) {
        // Drops frames from the old position and lets a decoder that was drained take packets
        // again.
        avcodec_flush_buffers(decoder_.get());
        awaitsKeyFrame_ = type_ == AVMEDIA_TYPE_VIDEO;
        landing_.emplace(*demuxer_);
        // A picture's time is unknown until a frame with a time of its own. Placed later than any time wanted, a
        // first frame without one sends the cursor further back.
        expectedTime_ = type_ == AVMEDIA_TYPE_VIDEO ? kEndless : time;
        untouched_ = false;
        return;
    }
    // Only a fresh start is exact in every container.
    openFile();
    openDecoder();
    expectedTime_ = 0;
    untouched_ = true;
}

bool StreamDecoder::keptFramesBack() const {
    // expectedTime_ is where the last frame given out ends. If that is 9.88 s and the packets
    // reach 10 s, frames are missing; 9.9995 s is within the rounding.
    return drained_ && lastPacketEnd_ > expectedTime_ + kPacketRounding;
}

bool StreamDecoder::isSeekFaster(int64_t from, int64_t to) const {
    if (to - from <= kShortJump || !demuxer_->isSeekable()) return false;
    if (demuxer_->isLive()) return true;
    const int64_t timestamp = demuxer_->timestampOf(*stream_, to);
    // An empty index asks for entry -1, which gives null.
    const AVIndexEntry* last = avformat_index_get_entry(stream_, avformat_index_get_entries_count(stream_) - 1);
    const bool indexReaches = last && last->timestamp >= timestamp;
    const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(stream_, timestamp, AVSEEK_FLAG_BACKWARD);
    // Going from 2 s to 10 s, a key frame at 8 s saves decoding six seconds. One at 1 s would mean
    // decoding again what has been passed, so it does not count.
    if (key && demuxer_->timeOf(*stream_, key->timestamp) > from) return true;
    return !indexReaches && to - from > kShortJumpWithoutIndex;
}

}  // namespace tervyn::engine
