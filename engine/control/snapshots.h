#pragma once

#include <memory>
#include <mutex>

#include "engine/model/slide_state.h"

namespace tervyn::engine {

class FrameProducer;

// Single frames of a slide, made on the caller's thread. Any thread may use it.
class Snapshots {
public:
    // Keep leaves the files open for the next snapshot that keeps them; Close opens its own and closes them after.
    enum class Decoders { Keep, Close };

    explicit Snapshots(SlideState& slide);
    ~Snapshots();

    // The frame of a time as RGBA, drawn by the encode callback.
    void takeFrame(int64_t time, PixelSize size, uint8_t* pixels, Decoders decoders);
    // A source's own picture at a time of the timeline, as BGRA.
    void takeSource(Id source, int64_t time, PixelSize size, uint8_t* pixels);
    void stop();

private:
    SlideState& slide_;
    Guarded<std::stop_source> stop_;
    Guarded<std::unique_ptr<FrameProducer>> idleProducer_;
};

}  // namespace tervyn::engine
