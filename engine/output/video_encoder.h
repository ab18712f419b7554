#pragma once

#include <optional>

#include "engine/base/filter_graph.h"
#include "engine/base/pixels.h"
#include "engine/output/muxer.h"
#include "engine/output/output_settings.h"

namespace tervyn::engine {

// The video stream of a file, at a constant frame rate.
class VideoEncoder {
public:
    VideoEncoder(Muxer& muxer, const VideoSettings& settings);

    // Whether write takes I420 frames as they are.
    bool takesI420() const;
    // An RGBA or BGRA frame of the stream's size in the form that write takes.
    FramePtr convert(const AVFrame& frame);
    // The memory that such a frame takes.
    int64_t frameBytes() const;
    void write(FramePtr frame);
    void finish();

private:
    void writePaletteFrames();

    Muxer& muxer_;
    CodecContextPtr encoder_;
    const AVStream* stream_ = nullptr;
    FramePool pool_;
    Scaler scaler_;
    std::optional<FilterGraph> palette_;
    int64_t frameCount_ = 0;
};

}  // namespace tervyn::engine
