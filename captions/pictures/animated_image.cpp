/*
 * Unpacks an animated picture on a worker thread into PNG files and hands out the file that
 * belongs to a time. The thread saves one frame after another and appends it to frames_, which
 * mutex_ guards together with finished_; progressed_ wakes those who wait for either. A request
 * looks first among the frames already unpacked, then has the seeker decode the one it needs, and
 * waits for the thread only when both have nothing to give.
 */
#include "captions/pictures/animated_image.h"

#include <algorithm>

#include "core/log.h"
#include "platform/files.h"
#include "platform/image_file.h"
#include "platform/system.h"
#include "tervyn_base/image.h"

namespace tervyn {
namespace {

namespace fs = std::filesystem;

// As some containers round their times, the engine takes a frame that begins less than this after a time as shown at
// it. The unpacked frames are picked alike, so that they agree with one decoded alone.
constexpr int64_t kFrameTimeRounding = 500;

bool mayBeAnimated(const std::string& path) {
    const std::string extension = fileExtension(path);
    return extension == ".png" || extension == ".apng" || extension == ".webp" || extension == ".gif";
}

// The common folder may belong to another user.
std::optional<fs::path> makePrivateFolder() {
    // create_directories also returns false for a folder that exists already, so only one that
    // this call has made is taken. When the first parent cannot be used, the folder goes directly
    // into the temporary one.
    for (const fs::path& parent : {temporaryFolder() / "RIDizid_Temp" / "Sticker", temporaryFolder()}) {
        const fs::path folder = parent / createGuid();
        std::error_code error;
        if (!fs::create_directories(folder, error)) continue;
        fs::permissions(folder, fs::perms::owner_all, error);
        return folder;
    }
    return std::nullopt;
}

}  // namespace

// Expects the times in rising order and returns the frame before the first one that begins later.
// With frames at 0, 100000 and 200000, time 150000 stops at the third and gives the second. The
// search starts at the second frame, so that there is always one to step back to.
const CaptionFrame& frameShownAt(const std::vector<CaptionFrame>& frames, int64_t time) {
    const auto next =
        std::find_if(frames.begin() + 1, frames.end(), [&](const CaptionFrame& frame) { return frame.time > time; });
    return *(next - 1);
}

std::unique_ptr<AnimatedImage> AnimatedImage::open(const std::string& path) {
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameCount = 0;
    int64_t duration = 0;
    // The name is checked first, so a file with another extension is never opened here.
    if (!mayBeAnimated(path) || apiApngGetMediaInfo(path.c_str(), &width, &height, &frameCount, &duration) < 1 ||
        frameCount <= 1 || !isSaneImageSize(width, height)) {
        return nullptr;
    }
    const std::optional<fs::path> folder = makePrivateFolder();
    if (!folder) return nullptr;
    // Past the frames that are unpacked, a seek would show what no unpacked frame does, and cost more than all of them.
    const bool seeks = frameCount <= static_cast<int64_t>(kMaxAnimationFrames);
    return std::unique_ptr<AnimatedImage>(new AnimatedImage(path, {width, height}, duration, *folder, seeks));
}

// The thread is the last member, so all that it uses exists before it starts. The seeker may share
// the folder, as its file names begin with "at" and those of the thread are plain numbers.
AnimatedImage::AnimatedImage(const std::string& path, PixelSize size, int64_t duration, fs::path folder, bool seeks)
    : path_(path),
      duration_(duration),
      folder_(std::move(folder)),
      seeker_(seeks ? std::make_unique<FrameSeeker>(path, size, folder_) : nullptr),
      thread_([this, path, size](const std::stop_token& stop) { ExtractAnimatedFramesThread(stop, path, size); }) {}

AnimatedImage::~AnimatedImage() {
    thread_.request_stop();
    // The thread must have ended before the folder goes, or it could still be writing a file
    // there.
    thread_.join();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string AnimatedImage::frameAt(int64_t time) const {
    time = std::max<int64_t>(time, 0);
    if (duration_ > 0) time %= duration_;
    const int64_t picked = time + kFrameTimeRounding;
    // An empty path is an answer too: the thread has ended without a frame, and neither seeking
    // nor waiting follows.
    if (std::optional<std::string> extracted = extractedFrameAt(picked)) return *extracted;
    std::string sought = seeker_ ? seeker_->frameAt(time) : std::string();
    if (!sought.empty()) return sought;

    std::unique_lock lock(mutex_);
    // finished_ ends the wait even when the time lies past the last frame or nothing could be
    // unpacked.
    progressed_.wait(lock, [&] { return finished_ || (!frames_.empty() && frames_.back().time > picked); });
    return frames_.empty() ? std::string() : frameShownAt(frames_, picked).path;
}

std::optional<std::string> AnimatedImage::extractedFrameAt(int64_t time) const {
    const std::scoped_lock lock(mutex_);
    if (finished_ && frames_.empty()) return std::string();
    // Until a later frame is out, the last one may still give way to one that begins before the time.
    if (!finished_ && (frames_.empty() || frames_.back().time <= time)) return std::nullopt;
    return frameShownAt(frames_, time).path;
}

void AnimatedImage::ExtractAnimatedFramesThread(const std::stop_token& stop, const std::string& path, PixelSize size) {
    setThreadName("caption-frames");
    try {
        extractFrames(stop, path, size);
    } catch (const std::exception& error) {
        QZLogPrint(SdkLogLevel::Error, "%s %s\n", __func__, error.what());
    }
    // Reached after a failure as well, since a caller in frameAt() would otherwise wait forever.
    const std::scoped_lock lock(mutex_);
    finished_ = true;
    progressed_.notify_all();
}

void AnimatedImage::extractFrames(const std::stop_token& stop, const std::string& path, PixelSize size) {
    const std::unique_ptr<ApngReader, decltype(&apiApngClose)> reader(apiApngLoad(path.c_str()), apiApngClose);
    std::vector<uint8_t> pixels(size.byteCount());
    for (size_t index = 0; reader && index < kMaxAnimationFrames && !stop.stop_requested(); ++index) {
        CaptionFrame frame{folder_ / (std::to_string(index) + ".png")};
        if (apiApngReadNextFrame(reader.get(), size.width, size.height, pixels.data(), &frame.time) <= 0 ||
            !GDIPlusSaveImageToFile(size.width, size.height, pixels.data(), frame.path)) {
            return;
        }
        // The file is complete before its frame is listed, so a reader never gets the path of one
        // half written. Saving it outside the lock keeps requests from waiting for the disk.
        const std::scoped_lock lock(mutex_);
        frames_.push_back(std::move(frame));
        progressed_.notify_all();
    }
}

}  // namespace tervyn
