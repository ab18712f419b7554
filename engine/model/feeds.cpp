/*
 * Takes pictures and sound from the slide's owner and keeps them until the engine asks. A picture
 * feed holds just the newest picture, put there or fetched from a camera on demand, while a sample
 * feed queues sound in order and drops the oldest when too much waits. Each feed has a mutex of
 * its own.
 */
#include "engine/model/feeds.h"

#include <cstring>

namespace tervyn::engine {
namespace {

constexpr int64_t kMaxWaitingTime = 30 * kSecond;

AVPixelFormat pixelFormatOf(ElementKind kind) {
    if (kind == ElementKind::Nv12) return AV_PIX_FMT_NV12;
    if (kind == ElementKind::Rgba) return AV_PIX_FMT_RGBA;
    require(kind == ElementKind::Bgra || kind == ElementKind::FourByte);
    return AV_PIX_FMT_BGRA;
}

AVSampleFormat sampleFormatOf(int32_t format) {
    if (format == QZ_SAMPLE_S16) return AV_SAMPLE_FMT_S16;
    if (format == QZ_SAMPLE_S32) return AV_SAMPLE_FMT_S32;
    require(format == QZ_SAMPLE_FLOAT);
    return AV_SAMPLE_FMT_FLT;
}

// Push and pop both count with this rounding, so waitingTime_ is back at 0 when the queue is
// empty.
int64_t lengthOf(const AVFrame& frame) {
    return av_rescale(frame.nb_samples, kSecond, frame.sample_rate);
}

}  // namespace

Picture pictureFromMemory(PixelSize size, ElementKind format, const uint8_t* data, int32_t byteCount) {
    require(data && size.isValid());
    const bool nv12 = format == ElementKind::Nv12;
    require(!nv12 || size == size.even());
    // Counted in half bytes per pixel, since Nv12 takes one and a half: 4 x 2 pixels need 12 bytes
    // in Nv12 and 32 in the others. The 64-bit product cannot overflow.
    require(byteCount >= int64_t{size.width} * size.height * (nv12 ? 3 : 2 * kBytesPerPixel) / 2);
    return PictureConverter().convert(*copyFrame(size, pixelFormatOf(format), data));
}

void PictureFeed::put(Picture picture) {
    picture.sourceSize = size_;
    auto shared = std::make_shared<const Picture>(std::move(picture));
    const std::lock_guard lock(mutex_);
    latest_ = std::move(shared);
}

// The camera runs under the lock, which is how disconnect waits for it. When it has nothing new,
// the previous picture is returned again.
PicturePtr PictureFeed::latest() {
    const std::lock_guard lock(mutex_);
    if (!camera_) return latest_;
    FramePtr frame = pool_.get(size_, AV_PIX_FMT_BGRA);
    // A camera that reports a frame without writing it must not show stale memory.
    std::memset(frame->data[0], 0, size_.byteCount());
    if (camera_(frame->data[0], size_.width, size_.height, user_) > 0) {
        // Cameras leave the fourth byte undefined.
        for (size_t i = kBytesPerPixel - 1; i < size_.byteCount(); i += kBytesPerPixel) frame->data[0][i] = UINT8_MAX;
        latest_ = std::make_shared<const Picture>(Picture{.frame = std::move(frame), .sourceSize = size_});
    }
    return latest_;
}

void PictureFeed::disconnect() {
    const std::lock_guard lock(mutex_);
    camera_ = nullptr;
}

void SampleFeed::push(AudioFormat format, int32_t sampleFormat, const uint8_t* data, int32_t byteCount) {
    require(data && format.isValid());
    const AVSampleFormat layout = sampleFormatOf(sampleFormat);
    const int sampleSize = av_get_bytes_per_sample(layout) * format.channels;
    // Only whole samples of all channels are taken: in 16-bit stereo a sample is 4 bytes, so 4096
    // bytes make 1024 samples.
    require(byteCount > 0 && byteCount % sampleSize == 0);
    FramePtr frame = newAudioFrame(format, layout, byteCount / sampleSize);
    std::memcpy(frame->data[0], data, byteCount);

    const std::lock_guard lock(mutex_);
    // A waiting time this long means that the queue is not empty, so front is valid. The new frame
    // is added afterwards and may take the total past the limit.
    while (waitingTime_ >= kMaxWaitingTime) {
        waitingTime_ -= lengthOf(*frames_.front());
        frames_.pop_front();
    }
    waitingTime_ += lengthOf(*frames_.emplace_back(std::move(frame)));
}

FramePtr SampleFeed::pop() {
    const std::lock_guard lock(mutex_);
    if (frames_.empty()) return nullptr;
    FramePtr frame = std::move(frames_.front());
    frames_.pop_front();
    waitingTime_ -= lengthOf(*frame);
    return frame;
}

}  // namespace tervyn::engine
