#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "captions/pictures/frame_seeker.h"
#include "platform/pixel_size.h"

namespace tervyn {

struct CaptionFrame {
    std::string path;  // empty for a frame that shows nothing
    int64_t time = 0;  // microseconds from the start of the sequence, at which it begins to show
};

// The frame that has begun last by a time, or the first before any has; of a list that is not empty.
const CaptionFrame& frameShownAt(const std::vector<CaptionFrame>& frames, int64_t time);

// An animated PNG, WebP or GIF file. A thread of its own writes its frames as PNG files into a temporary folder that
// belongs to this object alone and goes with it. Any thread may ask for frames.
class AnimatedImage {
public:
    // Null for a still picture, for a file of another kind and when there is no room for the frames.
    static std::unique_ptr<AnimatedImage> open(const std::string& path);

    AnimatedImage(const AnimatedImage&) = delete;
    AnimatedImage& operator=(const AnimatedImage&) = delete;
    ~AnimatedImage();

    // The file of the frame shown at a time from the picture's start, which wraps around; empty without frames.
    // A frame that the thread has not reached yet is decoded on its own, to the same pixels, so that an export
    // neither depends on how far the thread has come nor waits for it; in a file of more frames than are unpacked,
    // it is waited for.
    std::string frameAt(int64_t time) const;
    // The animated file itself.
    const std::string& path() const { return path_; }

private:
    AnimatedImage(const std::string& path, PixelSize size, int64_t duration, std::filesystem::path folder, bool seeks);

    void ExtractAnimatedFramesThread(const std::stop_token& stop, const std::string& path, PixelSize size);
    void extractFrames(const std::stop_token& stop, const std::string& path, PixelSize size);
    // Of the extracted frames, when they settle it.
    std::optional<std::string> extractedFrameAt(int64_t time) const;

    const std::string path_;
    const int64_t duration_;
    const std::filesystem::path folder_;
    mutable std::mutex mutex_;
    mutable std::condition_variable progressed_;
    std::vector<CaptionFrame> frames_;
    bool finished_ = false;
    // Null when frames are only unpacked.
    const std::unique_ptr<FrameSeeker> seeker_;
    std::jthread thread_;
};

}  // namespace tervyn
