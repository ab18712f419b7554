#pragma once

#include "engine/base/threads.h"
#include "engine/model/timeline.h"
#include "tervyn_base/slide.h"

namespace tervyn::engine {

template <class Function>
struct Callback {
    Function function = nullptr;
    void* user = nullptr;

    explicit operator bool() const { return function != nullptr; }
    template <class... Arguments>
    int32_t operator()(Arguments... arguments) const {
        return function(arguments..., user);
    }
};

struct Callbacks {
    Callback<LoadImageCallback> loadImage;
    Callback<LoadImageCallback> loadBigImage;
    Callback<LoadVideoCallback> loadVideo;
    Callback<MessageCallback> message;
    Callback<PreviewVideoCallback> previewVideo;
    Callback<PreviewAudioCallback> previewAudio;
    Callback<EncodeCallback> encode;
};

// What a slide's preview, export and snapshots share. No lock in here is held across a callback,
// except the one whose purpose that is.
struct SlideState {
    Guarded<Timeline> timeline;
    Guarded<Callbacks> callbacks;
    Guarded<AudioFormat> audioFormat;
    Guarded<std::string> failedPath;

    void post(int32_t message, int32_t value = 0);
    // Has the encode callback draw the frame at its own size; one call at a time. Throws when that fails.
    // Whether it wrote I420, which only RgbaOrI420 allows.
    bool draw(FrameInfo& frame, ElementKind format, uint8_t* pixels);

    // Runs work on a file, and remembers the path when it fails.
    template <class Work>
    auto reading(const std::string& path, Work&& work, const std::stop_token& stop = {}) {
        try {
            return work();
        } catch (...) {
            if (!stop.stop_requested()) *failedPath.lock() = path;
            throw;
        }
    }

    // Throws for what is no media file.
    VideoDescription describe(const std::string& path);

private:
    std::mutex drawMutex_;
};

}  // namespace tervyn::engine
