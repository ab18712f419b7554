#include "engine/decode/video_cursor.h"

#include "engine/decode/webp_frames.h"

namespace tervyn::engine {
namespace {

// Some containers round timestamps to milliseconds, which can put a frame just after its time.
constexpr int64_t kRounding = kMillisecond / 2;
// How long the last frame of a file that was cut short may stand in for the missing ones.
constexpr int64_t kLostTimeAllowed = 100 * kMillisecond;
constexpr int64_t kDecodeAll = -kEndless;

std::unique_ptr<FrameStream> openFrames(const std::string& path, std::stop_token stop) {
    if (isWebpFile(path)) return std::make_unique<WebpFrames>(path);
    return std::make_unique<StreamDecoder>(path, AVMEDIA_TYPE_VIDEO, std::move(stop));
}

}  // namespace

VideoCursor::VideoCursor(std::string path, std::stop_token stop)
    : path_(std::move(path)), stream_(openFrames(path_, std::move(stop))) {}

const AVFrame& VideoCursor::frameAt(int64_t time) {
    const int64_t wanted = time + kRounding;
    if (!current_) {
        seek(stream_->isSeekFaster(0, wanted) ? wanted : 0);
    } else if (wanted < current_->pts) {
        if (!atFirstFrame_) seek(wanted);
    } else if (peek(wanted) && stream_->isSeekFaster(next_->pts, wanted)) {
        seek(wanted);
    }
    while (peek(wanted) && next_->pts <= wanted) step();
    if (!next_ && wanted > current_->pts + kLostTimeAllowed && stream_->isCutShort()) {
        fail(ErrorKind::CannotDecode, path_ + " is cut short");
    }
    return *current_;
}

const AVFrame& VideoCursor::keyFrameAt(int64_t time) {
    seek(time + kRounding);
    return *current_;
}

const AVFrame* VideoCursor::frameAfter(int64_t time) {
    if (!current_ || time < current_->pts) seek(time);
    while (current_->pts <= time) {
        if (!step()) return nullptr;
    }
    return current_.get();
}

const AVFrame* VideoCursor::step() {
    if (!peek(kDecodeAll)) return nullptr;
    current_ = std::move(next_);
    atFirstFrame_ = false;
    return current_.get();
}

// A container may land after the time it was asked for; then we back off further each round.
void VideoCursor::seek(int64_t time) {
    next_.reset();
    current_.reset();
    for (int64_t back = 0;; back = std::max(kSecond, 2 * back)) {
        atFirstFrame_ = time - back <= 0;
        stream_->seek(atFirstFrame_ ? 0 : time - back);
        current_ = stream_->next(time);
        recovered_ = false;
        if (current_ && (current_->pts <= time || atFirstFrame_)) {
            landing_ = atFirstFrame_ ? 0 : current_->pts;
            return;
        }
        if (atFirstFrame_) fail(ErrorKind::CannotDecode, "no picture can be decoded from " + loggedName(path_));
    }
}

const AVFrame* VideoCursor::peek(int64_t wanted) {
    if (!next_) next_ = stream_->next(wanted);
    if (!next_ && current_ && !recovered_ && landing_ > 0 && stream_->keptFramesBack()) {
        recoverFramesAfter(current_->pts, wanted);
    }
    return next_.get();
}

// A decoder that starts at the last key frame of a group that refers to the group before it may give out that key
// frame alone at the end of the file, and keep back the frames after it. Starting a group earlier gives them all.
void VideoCursor::recoverFramesAfter(int64_t shown, int64_t wanted) {
    seek(landing_ - 1);
    recovered_ = true;
    while (peek(wanted) && next_->pts <= shown) step();
}

}  // namespace tervyn::engine
