#include "captions/pictures/frame_seeker.h"

#include "platform/image_file.h"
#include "tervyn/playback_types.h"

namespace tervyn {

FrameSeeker::FrameSeeker(std::string path, PixelSize size, std::filesystem::path folder)
    : path_(std::move(path)), size_(size), folder_(std::move(folder)) {}

std::string FrameSeeker::frameAt(int64_t time) {
    const std::scoped_lock lock(mutex_);
    if (!reader_ && !failed_) reader_.reset(MediaOpen(path_.c_str()));
    std::string path = reader_ ? decodeFrameAt(time) : std::string();
    // What failed once would only cost as much again each time.
    if (path.empty()) {
        reader_.reset();
        failed_ = true;
    }
    return path;
}

std::string FrameSeeker::decodeFrameAt(int64_t time) {
    pixels_.resize(size_.byteCount());
    int64_t frameTime = time;
    if (MediaSnapshot(reader_.get(), &frameTime, size_.width, size_.height, pixels_.data(), QZ_SNAPSHOT_EXACT) < 1) {
        return {};
    }
    // A file once written is never written again, so that a texture made of it stays true.
    if (const auto known = files_.find(frameTime); known != files_.end()) return known->second;
    const std::string path = folder_ / ("at" + std::to_string(frameTime) + ".png");
    if (files_.size() >= kMaxAnimationFrames ||
        !GDIPlusSaveImageToFile(size_.width, size_.height, pixels_.data(), path)) {
        return {};
    }
    files_.emplace(frameTime, path);
    return path;
}

}  // namespace tervyn
