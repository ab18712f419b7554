// Single frames of an animated picture, each decoded on its own and kept as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pixel_size.h"
#include "tervyn_base/media.h"

namespace tervyn {

// A small file can claim any number of frames; this many fill no disk.
inline constexpr size_t kMaxAnimationFrames = 10'000;

// Any thread may ask; one is served at a time.
class FrameSeeker {
public:
    // The files go into the folder, which the owner removes.
    FrameSeeker(std::string path, PixelSize size, std::filesystem::path folder);

    // The file of the frame that is shown at a time; empty when it cannot be decoded, and from then on. A time far
    // ahead seeks to the key frame before it, which in a GIF is the first, and decodes on from there without writing
    // the frames between; rising times step on through the file.
    std::string frameAt(int64_t time);

private:
    std::string decodeFrameAt(int64_t time);

    const std::string path_;
    const PixelSize size_;
    const std::filesystem::path folder_;
    std::mutex mutex_;
    std::unique_ptr<MediaReader, decltype(&MediaClose)> reader_{nullptr, MediaClose};
    bool failed_ = false;
    std::vector<uint8_t> pixels_;
    std::map<int64_t, std::string> files_;  // by the frame's own time
};

}  // namespace tervyn
