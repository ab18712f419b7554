/*
 * Opens a file or RTMP address with FFmpeg, picks at most one video and one audio stream, and
 * converts between their timestamps and microseconds from a common origin. The constructor has to
 * run open() before chooseStreams(), which needs the stream details and sets the origin that
 * timeOf, timestampOf and declaredEnd subtract or add. The remaining methods answer what the
 * container format implies for seeking, rotation and length.
 */
#include "engine/decode/demuxer.h"

#include <cmath>
#include <cstring>
#include <span>

#include "platform/files.h"
#include "platform/truncation.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/parseutils.h>
}

namespace tervyn::engine {
namespace {

// FFmpeg would play text files and lists of other files.
constexpr std::string_view kRefusedFormats[] = {"tty", "bin", "xbin", "adf", "idf", "concat", "hls", "dash", "sdp"};
constexpr std::string_view kMatroska = "matroska,webm";

bool isUsableVideo(const AVStream& stream) {
    const AVCodecParameters& codec = *stream.codecpar;
    return codec.codec_type == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC) &&
           PixelSize{codec.width, codec.height}.isValid();
}

bool isUsableAudio(const AVStream& stream) {
    const AVCodecParameters& codec = *stream.codecpar;
    return codec.codec_type == AVMEDIA_TYPE_AUDIO && codec.ch_layout.nb_channels > 0 && codec.sample_rate > 0;
}

// The first usable stream, unless another is marked as the default.
AVStream* bestStream(const AVFormatContext& context, bool (*isUsable)(const AVStream&)) {
    AVStream* best = nullptr;
    for (AVStream* stream : std::span(context.streams, context.nb_streams)) {
        // A stream that this FFmpeg has no decoder for is passed over, so a later one that can be
        // played is taken instead.
        if (!isUsable(*stream) || !avcodec_find_decoder(stream->codecpar->codec_id)) continue;
        if (stream->disposition & AV_DISPOSITION_DEFAULT) return stream;
        if (!best) best = stream;
    }
    return best;
}

int64_t toMicroseconds(const AVStream& stream, int64_t timestamp) {
    return clampTime(av_rescale_q(timestamp, stream.time_base, kMicroseconds));
}

}  // namespace

Demuxer::Demuxer(const std::string& path, std::stop_token stop) : stop_(std::move(stop)), live_(isRtmpAddress(path)) {
    if (!live_ && !fileExists(path)) fail(ErrorKind::CannotOpen, "no such file: " + path);
    if (!live_ && isTruncatedFile(path)) fail(ErrorKind::CannotOpen, path + " is cut short");
    open(path);
    chooseStreams();
    if (!video_ && !audio_) fail(ErrorKind::CannotOpen, "neither picture nor sound in " + loggedName(path));
}

void Demuxer::open(const std::string& path) {
    // FFmpeg calls this while it waits, and a true result aborts the wait. It holds this object's
    // address, which is one reason a Demuxer cannot be copied.
    const AVIOInterruptCB interrupt{
        [](void* self) -> int { return static_cast<Demuxer*>(self)->stop_.stop_requested(); }, this};
    const std::string what = "cannot open " + loggedName(path);
    check(openIo(io_, path, AVIO_FLAG_READ, interrupt), ErrorKind::CannotOpen, what);

    Options options;
    options.set("protocol_whitelist", "none");  // a file may not lead on to other files or addresses
    options.set("pattern_type", "none");        // and a "%d" in a name is just that
    AVFormatContext* context = allocated(avformat_alloc_context());
    context->pb = io_.get();
    context->interrupt_callback = interrupt;
    // On failure FFmpeg frees the context itself, so context_ takes ownership only afterwards. The
    // I/O stays with io_, declared before context_ and therefore destroyed after it.
    check(avformat_open_input(&context, live_ ? "" : path.c_str(), nullptr, options.get()), ErrorKind::CannotOpen,
          what);
    context_.reset(context);
    // The format is known only once the input is open. Refusing it here comes before the streams
    // are examined.
    if (std::ranges::count(kRefusedFormats, context->iformat->name)) fail(ErrorKind::CannotOpen, what);
    check(avformat_find_stream_info(context, nullptr), ErrorKind::CannotOpen, what);
}

void Demuxer::chooseStreams() {
    video_ = bestStream(*context_, isUsableVideo);
    audio_ = bestStream(*context_, isUsableAudio);
    const AVStream* lead = video_ ? video_ : audio_;
    // The video leads: if it starts at 1.4 s and the sound at 1.3 s, the sound begins at -0.1 s.
    if (lead && lead->start_time != AV_NOPTS_VALUE) origin_ = toMicroseconds(*lead, lead->start_time);
}

int64_t Demuxer::timeOf(const AVStream& stream, int64_t timestamp) const {
    return toMicroseconds(stream, timestamp) - origin_;
}

int64_t Demuxer::timestampOf(const AVStream& stream, int64_t time) const {
    // Rounds down so that the timestamp is never later than the time: with a time base of 1/25 and
    // origin 0, 50 ms is 1.25 ticks and gives 1.
    return av_rescale_q_rnd(time + origin_, kMicroseconds, stream.time_base, AV_ROUND_DOWN);
}

int64_t Demuxer::reorderingDelay(const AVStream& stream) const {
    const bool decodingTimesOnly = isFormat("avi") || stream.start_time == AV_NOPTS_VALUE;
    const AVRational rate = stream.r_frame_rate;
    if (!decodingTimesOnly || rate.num <= 0) return 0;
    // The delay is counted in frames: 2 frames at 25 a second make 80 ms.
    return clampTime(av_rescale_q(stream.codecpar->video_delay, av_inv_q(rate), kMicroseconds));
}

int Demuxer::rotation() const {
    const uint8_t* stored = video_ ? av_stream_get_side_data(video_, AV_PKT_DATA_DISPLAYMATRIX, nullptr) : nullptr;
    if (!stored) return 0;
    int32_t matrix[9];
    // Copied because the flip below changes the matrix in place, and the stream's own must stay as
    // it is.
    std::memcpy(matrix, stored, sizeof matrix);
    // A mirror is not applied, but it must not be taken for half a turn.
    const bool mirrors = int64_t{matrix[0]} * matrix[4] < int64_t{matrix[1]} * matrix[3];
    // Mirroring once more leaves a plain rotation. Without it the angle of a mirrored picture
    // could read as 180.
    av_display_matrix_flip(matrix, mirrors, 0);
    const double counterClockwise = av_display_rotation_get(matrix);
    // A matrix that scales an axis to nothing has no angle, and FFmpeg returns NaN for it.
    if (!std::isfinite(counterClockwise)) return 0;
    // FFmpeg's angle is counter-clockwise, hence the minus. An angle of -88.5 gives 0.98 quarter
    // turns, rounded to 1, so 90 degrees clockwise.
    return quarterTurns(static_cast<int>(std::lround(-counterClockwise / kQuarterTurn)) * kQuarterTurn);
}

bool Demuxer::isFormat(std::string_view name) const {
    return context_->iformat->name == name;
}

bool Demuxer::isStillPicture() const {
    return isFormat("image2") || std::string_view(context_->iformat->name).ends_with("_pipe");
}

bool Demuxer::isSeekable() const {
    // The frames of an animated picture are painted over one another.
    return !isFormat("gif") && !isFormat("apng") && !isStillPicture() &&
           !(context_->iformat->flags & AVFMT_NOTIMESTAMPS);
}

std::optional<int64_t> Demuxer::declaredEnd(const AVStream& stream) const {
    // A length worked out from the bit rate is an estimate, not something the header states.
    if (context_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return std::nullopt;
    if (isFormat(kMatroska)) {
        const AVDictionaryEntry* tag = av_dict_get(stream.metadata, "DURATION", nullptr, 0);
        int64_t end = 0;
        // The tag is a text such as 00:01:30.5, parsed to 90,500,000 microseconds. It counts from
        // the file's own zero, so the origin comes off.
        if (tag && av_parse_time(&end, tag->value, 1) == 0) return clampTime(end) - origin_;
        return std::nullopt;
    }
    if (stream.duration <= 0) return std::nullopt;
    return timeOf(stream, stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time) +
           toMicroseconds(stream, stream.duration);
}

bool Demuxer::isCutShort(AVStream& stream, int64_t lastPacketEnd) const {
    // These formats are judged by their stated length, with a second to spare: of 60 s, a last
    // packet ending at 58.5 s is cut short and one ending at 59.2 s is not. With no stated length
    // the answer is no.
    if (isFormat(kMatroska) || isFormat("mp3") || isFormat("flac"))
        return lastPacketEnd + kSecond < declaredEnd(stream).value_or(0);
    // Elsewhere the index tells: an entry at byte 900 of size 200 does not fit into a file of 1000
    // bytes. With no entries the index is -1, which gives null.
    const AVIndexEntry* last = avformat_index_get_entry(&stream, avformat_index_get_entries_count(&stream) - 1);
    return !live_ && last && last->pos > avio_size(io_.get()) - last->size;
}

}  // namespace tervyn::engine
