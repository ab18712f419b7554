#pragma once

#include <optional>

#include "engine/base/av.h"

namespace tervyn::engine {

// An open media file. Its time 0 is the start of its video, or of its sound when it has no video.
class Demuxer {
public:
    // Throws for what is missing or is no media file. The token interrupts a wait for the network.
    explicit Demuxer(const std::string& path, std::stop_token stop = {});
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    AVFormatContext& context() const { return *context_; }
    // Null without one. A cover picture is no video.
    AVStream* video() const { return video_; }
    AVStream* audio() const { return audio_; }

    int64_t timeOf(const AVStream& stream, int64_t timestamp) const;
    int64_t timestampOf(const AVStream& stream, int64_t time) const;
    // How late the timestamps are in AVI files and bare streams, which know only the order of decoding.
    int64_t reorderingDelay(const AVStream& stream) const;

    // Clockwise degrees that turn the video upright.
    int rotation() const;
    bool isLive() const { return live_; }
    bool isStillPicture() const;
    // False where decoding can only start at the beginning.
    bool isSeekable() const;
    // Where the header says that a stream ends.
    std::optional<int64_t> declaredEnd(const AVStream& stream) const;
    // A program stream stamps a frame only here and there, and states its length up to its last stamp.
    bool isProgramStream() const { return isFormat("mpeg"); }
    // Whether a stream that gave its last packet at this time was meant to go on.
    bool isCutShort(AVStream& stream, int64_t lastPacketEnd) const;

private:
    void open(const std::string& path);
    void chooseStreams();
    bool isFormat(std::string_view name) const;

    std::stop_token stop_;
    bool live_;
    IoPtr io_;
    Owned<AVFormatContext, avformat_close_input> context_;
    AVStream* video_ = nullptr;
    AVStream* audio_ = nullptr;
    int64_t origin_ = 0;
};

// Tells when the times of the packets read after a seek are known. A seek in a program stream lands on a stamp whose
// packet may hold the end of an earlier picture, and the times guessed from there are off until the next stamp.
class SeekLanding {
public:
    explicit SeekLanding(const Demuxer& demuxer) : stampsToPass_(demuxer.isProgramStream() ? 2 : 0) {}

    // Takes the packets of one stream in order; true from the first one whose time is known.
    bool isPassed(const AVPacket& packet) {
        if (stampsToPass_ > 0 && packet.pts != AV_NOPTS_VALUE) --stampsToPass_;
        return stampsToPass_ == 0;
    }

private:
    int stampsToPass_;
};

}  // namespace tervyn::engine
