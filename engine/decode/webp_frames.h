#pragma once

#include <string>

#include "engine/base/pixels.h"
#include "engine/decode/stream_decoder.h"

struct WebPAnimDecoder;

namespace tervyn::engine {

// By the file's content, not its name.
bool isWebpFile(const std::string& path);

// The frames of a still or animated WebP file; FFmpeg cannot decode the latter.
class WebpFrames final : public FrameStream {
public:
    explicit WebpFrames(const std::string& path);

    int frameCount() const { return frameCount_; }
    // 0 for a still.
    int64_t duration() const;

    FramePtr next(int64_t wanted) override;
    void seek(int64_t time) override;
    bool isSeekFaster(int64_t, int64_t) const override { return false; }
    bool isCutShort() const override { return false; }
    PixelSize size() const override { return size_; }
    int rotation() const override { return 0; }

private:
    std::string bytes_;
    std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder_;
    PixelSize size_;
    int frameCount_ = 0;
    int64_t nextTime_ = 0;
    FramePool pool_;
};

}  // namespace tervyn::engine
