#pragma once

#include "engine/decode/stream_decoder.h"

namespace tervyn::engine {

// Finds the frame that a file shows at a time. Times that rise in small steps never seek.
// A frame stays valid until the next call, and its `pts` is its own time.
class VideoCursor {
public:
    explicit VideoCursor(std::string path, std::stop_token stop = {});

    // The first frame before the start, and the last one after the end.
    const AVFrame& frameAt(int64_t time);
    // A frame at or before the time that is reached without decoding others.
    const AVFrame& keyFrameAt(int64_t time);
    // The first frame later than the time, or null.
    const AVFrame* frameAfter(int64_t time);
    // The frame after the one given last, whatever its time; null at the end.
    const AVFrame* step();

    PixelSize size() const { return stream_->size(); }
    int rotation() const { return stream_->rotation(); }

private:
    void seek(int64_t time);
    void recoverFramesAfter(int64_t shown, int64_t wanted);
    const AVFrame* peek(int64_t wanted);

    std::string path_;
    std::unique_ptr<FrameStream> stream_;
    FramePtr current_;
    FramePtr next_;
    bool atFirstFrame_ = false;
    int64_t landing_ = 0;     // of the first frame after the last seek, or 0 when that went to the start
    bool recovered_ = false;  // frames kept back since that seek have been decoded again
};

}  // namespace tervyn::engine
