#pragma once

#include "engine/decode/demuxer.h"

namespace tervyn::engine {

// Frames in the order in which they are shown, each with its time in `pts` (microseconds).
class FrameStream {
public:
    virtual ~FrameStream() = default;

    // Null at the end. Frames that are surely over by `wanted` may be left out.
    virtual FramePtr next(int64_t wanted) = 0;
    // Goes to where decoding can start, if possible at or before the time. 0 is always exact.
    virtual void seek(int64_t time) = 0;
    // Whether seeking reaches a later time sooner than decoding on does.
    virtual bool isSeekFaster(int64_t from, int64_t to) const = 0;
    // At the end: whether the file lacks data that its header promises.
    virtual bool isCutShort() const = 0;
    // At the end: whether frames were read that the decoder never gave out.
    virtual bool keptFramesBack() const { return false; }
    // As probed; the frames of a recorded call or broadcast may change theirs on the way.
    virtual PixelSize size() const = 0;
    virtual int rotation() const = 0;
};

// The video or the sound of a file that FFmpeg reads.
class StreamDecoder final : public FrameStream {
public:
    // The token makes any call throw.
    StreamDecoder(std::string path, AVMediaType type, std::stop_token stop);

    FramePtr next(int64_t wanted) override;
    void seek(int64_t time) override;
    bool isSeekFaster(int64_t from, int64_t to) const override;
    bool isCutShort() const override { return demuxer_->isCutShort(*stream_, lastPacketEnd_); }
    bool keptFramesBack() const override;
    PixelSize size() const override { return {stream_->codecpar->width, stream_->codecpar->height}; }
    int rotation() const override { return demuxer_->rotation(); }

private:
    void openFile();
    void openDecoder();
    void feed(int64_t wanted);
    bool readPacket();
    void chooseSkipping(int64_t wanted);
    void stamp(AVFrame& frame);
    int64_t timeOf(int64_t timestamp) const;

    std::string path_;
    AVMediaType type_;
    std::stop_token stop_;
    std::optional<Demuxer> demuxer_;
    AVStream* stream_ = nullptr;
    CodecContextPtr decoder_;
    PacketPtr packet_ = newPacket();
    bool untouched_ = true;
    bool drained_ = false;
    bool awaitsKeyFrame_ = false;         // a container without an index seeks to any packet
    std::optional<SeekLanding> landing_;  // of the last seek
    int64_t lastPacketEnd_ = 0;
    int64_t latestBeforeWanted_ = -kEndless;  // the latest packet read that is not after the wanted time
    int64_t expectedTime_ = 0;                // for a frame without a timestamp
    std::optional<int64_t> liveRestart_;      // a live stream cannot seek, so its clock is moved instead
    int64_t liveOffset_ = 0;
};

}  // namespace tervyn::engine
