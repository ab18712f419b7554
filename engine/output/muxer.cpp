/*
 * Picks a container by the path's extension and writes the encoders' packets to a temporary file
 * beside the target, which is renamed at the end; an RTMP address is written to directly. The
 * order is addStream for each opened encoder, start, encode for the frames and the drains, then
 * finish. A temporaryPath_ that is still set tells the destructor that there is an unfinished file
 * to remove.
 */
#include "engine/output/muxer.h"

#include <filesystem>
#include <random>
#include <utility>

#include "engine/base/engine_log.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tervyn::engine {
namespace {

namespace fs = std::filesystem;

// These get no video even where the container could hold it, as .m4a could.
constexpr std::string_view kSoundExtensions[] = {".mp3", ".aac", ".m4a", ".m4r", ".wav", ".wma", ".flac", ".mka"};
constexpr std::string_view kH264AndAacContainers[] = {"mp4", "mov", "matroska", "ipod", "mpegts", "flv", "3gp", "3g2"};
// Containers that keep the latest packet until the trailer and free it only there, not when the context is freed.
constexpr std::string_view kHoldPacketsUntilTheTrailer[] = {"gif"};

const AVOutputFormat* containerOf(const std::string& path) {
    if (isRtmpAddress(path)) return av_guess_format("flv", nullptr, nullptr);
    const std::string extension = fileExtension(path);
    // Only the extension counts for the guess, so "song.m4r" is looked up as "name.m4a".
    const std::string name = "name" + (extension == ".m4r" ? ".m4a" : extension);
    const AVOutputFormat* container = av_guess_format(nullptr, name.c_str(), nullptr);
    // Those that open files of their own would get around the temporary name.
    if (!container || container->flags & AVFMT_NOFILE) fail(ErrorKind::UnknownContainer, "no container for " + path);
    return container;
}

std::string temporaryPathBeside(const std::string& path) {
    // The same folder keeps the rename within one file system, where it can replace the target in
    // one step.
    std::random_device random;
    return fs::path(path).replace_filename(formatText(".tervyn-%08x%08x.part", random(), random()));
}

}  // namespace

Muxer::Muxer(std::string path) : path_(std::move(path)) {
    captureFfmpegLog();
    AVFormatContext* context = nullptr;
    check(avformat_alloc_output_context2(&context, containerOf(path_), nullptr, nullptr), ErrorKind::UnknownContainer,
          "cannot set up the container");
    context_.reset(context);
}

Muxer::~Muxer() {
    releaseHeldPackets();
    // Empty before start has made a path, for RTMP, and after the rename. start sets folder_
    // first, so a path that is set implies a folder.
    if (temporaryPath_.empty()) return;
    const std::string name = fs::path(temporaryPath_).filename();
    std::error_code ignored;
    if (folder_->isHeld()) {
        folder_->removeEntry(name);
    } else {
        fs::remove(temporaryPath_, ignored);
    }
}

void Muxer::releaseHeldPackets() {
    if (!std::exchange(trailerDue_, false) || !std::ranges::count(kHoldPacketsUntilTheTrailer, context_->oformat->name))
        return;
    // What it writes goes to the temporary file, which is removed next; a full disk only makes it fail.
    av_write_trailer(context_.get());
}

bool Muxer::prefersH264AndAac() const {
    return std::ranges::count(kH264AndAacContainers, context_->oformat->name);
}

AVCodecID Muxer::defaultVideoCodec() const {
    if (std::ranges::count(kSoundExtensions, fileExtension(path_))) return AV_CODEC_ID_NONE;
    // FFmpeg's own defaults can vary with how it was built, and for FLV name an older codec.
    return prefersH264AndAac() ? AV_CODEC_ID_H264 : context_->oformat->video_codec;
}

AVCodecID Muxer::defaultAudioCodec() const {
    return prefersH264AndAac() ? AV_CODEC_ID_AAC : context_->oformat->audio_codec;
}

AVStream& Muxer::addStream(const AVCodecContext& encoder) {
    const std::string_view container = context_->oformat->name;
    // FFmpeg would write it, and nothing could play it.
    if (container == "wav" && encoder.codec_id == AV_CODEC_ID_AAC) fail(ErrorKind::ContainerRefused, "no AAC in WAV");
    AVStream& stream = *allocated(avformat_new_stream(context_.get(), nullptr));
    // Copies the codec's header data too, so the encoder has to be open by now.
    check(avcodec_parameters_from_context(stream.codecpar, &encoder), ErrorKind::ContainerRefused, "adding a stream");
    // Of the two tags for HEVC, many players take only this one.
    if (encoder.codec_id == AV_CODEC_ID_HEVC && (container == "mp4" || container == "mov")) {
        stream.codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
    }
    stream.time_base = encoder.time_base;
    stream.avg_frame_rate = encoder.framerate;
    return stream;
}

void Muxer::start(bool indexFirst) {
    if (isRtmpAddress(path_)) {
        check(openIo(io_, path_, AVIO_FLAG_WRITE), ErrorKind::CannotCreateOutput, "cannot publish the stream");
    } else {
        std::error_code ignored;
        // Refused here, since the rename would otherwise meet it only after all the encoding.
        if (fs::exists(path_, ignored) && !fileExists(path_))
            fail(ErrorKind::CannotCreateOutput, path_ + " is no file");
        folder_ = std::make_unique<HeldFolder>(fs::path(path_).parent_path());
        temporaryPath_ = temporaryPathBeside(path_);
        check(openIo(io_, temporaryPath_, AVIO_FLAG_WRITE), ErrorKind::CannotCreateOutput, "cannot create " + path_);
        // Moving the index to the front reads the file again under this name.
        av_free(context_->url);
        // The context frees its url, so this has to come from FFmpeg's allocator. The "file:"
        // prefix keeps a colon in the path from being read as a protocol.
        context_->url = allocated(av_strdup(("file:" + temporaryPath_).c_str()));
    }
    context_->pb = io_.get();
    Options options;
    // A container without this option leaves it in the dictionary, which is no error.
    if (indexFirst) options.set("movflags", "+faststart");
    const int result = avformat_write_header(context_.get(), options.get());
    // Set before the checks can throw, so that the destructor knows of a written header. The I/O
    // error is checked first: a full disk is then not reported as a refused container.
    trailerDue_ = result >= 0;
    check(io_->error, ErrorKind::WritingFailed, "writing the header");
    check(result, ErrorKind::ContainerRefused, "writing the header");
}

void Muxer::encode(AVCodecContext& encoder, const AVStream& stream, const AVFrame* frame) {
    // Each call reads packets until the encoder has no more, so the next frame does not meet a
    // full encoder.
    check(avcodec_send_frame(&encoder, frame), ErrorKind::EncodingFailed, "encoding");
    const PacketPtr packet = newPacket();
    for (;;) {
        const int result = avcodec_receive_packet(&encoder, packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        check(result, ErrorKind::EncodingFailed, "encoding");
        // Without a length, containers drop or shorten the last frame.
        if (encoder.codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
        // Writing the header may have changed the stream's time base. From 1/30 to 1/15360, a pts
        // of 2 becomes 1024 and the duration of 1 becomes 512.
        av_packet_rescale_ts(packet.get(), encoder.time_base, stream.time_base);
        packet->stream_index = stream.index;
        // Only the writing is serialized; streams encode in parallel. The write takes over the
        // packet's data and leaves it blank for the next round.
        const std::lock_guard lock(writeMutex_);
        check(av_interleaved_write_frame(context_.get(), packet.get()), ErrorKind::WritingFailed, "writing");
    }
}

void Muxer::finish() {
    // Cleared first, so that the destructor does not write a second trailer after a failure here.
    trailerDue_ = false;
    check(av_write_trailer(context_.get()), ErrorKind::WritingFailed, "writing");
    avio_flush(io_.get());
    check(io_->error, ErrorKind::WritingFailed, "writing");
    // avio_close frees the I/O context, so neither the format context nor io_ may keep it.
    context_->pb = nullptr;
    check(avio_close(io_.release()), ErrorKind::WritingFailed, "closing");
    if (temporaryPath_.empty()) return;
    std::error_code error;
    fs::rename(temporaryPath_, path_, error);
    if (error) fail(ErrorKind::WritingFailed, "cannot name " + path_ + ": " + error.message());
    // Cleared only after the rename; until then a failure leaves the file to the destructor.
    temporaryPath_.clear();
}

}  // namespace tervyn::engine
