// Pictures and sound that come from the slide's owner instead of a file. Any thread may use them.
#pragma once

#include <deque>
#include <mutex>

#include "engine/decode/picture.h"
#include "tervyn_base/timeline.h"

namespace tervyn::engine {

// A copy of pixels in Bgra, Rgba or Nv12. Throws when they do not fit the size.
Picture pictureFromMemory(PixelSize size, ElementKind format, const uint8_t* data, int32_t byteCount);

class PictureFeed {
public:
    // Shows what is put into it, at any size; clips refer to the given one.
    explicit PictureFeed(PixelSize size) : size_(size) {}
    // Asks a camera.
    PictureFeed(PixelSize size, CameraFrameCallback camera, void* user) : size_(size), camera_(camera), user_(user) {}

    void put(Picture picture);
    // Null before the first picture.
    PicturePtr latest();
    // Waits for a running camera callback; none follows.
    void disconnect();

private:
    std::mutex mutex_;
    PicturePtr latest_;
    PixelSize size_;
    CameraFrameCallback camera_ = nullptr;
    void* user_ = nullptr;
    FramePool pool_;
};

class SampleFeed {
public:
    // The sample format is a QZ_SAMPLE_ value.
    void push(AudioFormat format, int32_t sampleFormat, const uint8_t* data, int32_t byteCount);
    // Null when nothing waits.
    FramePtr pop();

private:
    std::mutex mutex_;
    std::deque<FramePtr> frames_;
    int64_t waitingTime_ = 0;
};

}  // namespace tervyn::engine
