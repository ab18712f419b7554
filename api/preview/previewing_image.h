#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "pipeline/threads/render_object.h"
#include "platform/image_file.h"

namespace tervyn {

// The newest frame of an off-screen preview, kept until the host fetches it. Any thread may use it.
class PreviewingImage {
public:
    enum class Fetch { Copied, NothingToCopy, BufferTooSmall };

    // Until the first frame there is a size but no picture.
    void expect(PixelSize size);
    void store(const PreviewFrame& frame);
    // For a host that takes the picture itself.
    void storeDrawElements(std::span<const DrawElement> elements);

    PixelSize size() const;
    // The format is a QZFrameFormat. `copied` receives the picture's size. Unless the buffer is too small, the frame
    // counts as read.
    Fetch fetch(int32_t format, std::span<uint8_t> buffer, PixelSize& copied);
    std::vector<DrawElement> drawElements() const;

    bool isUnread() const { return unread_; }

private:
    mutable std::mutex mutex_;
    std::optional<ReadBackFormat> format_;
    PixelSize size_;
    std::vector<uint8_t> pixels_;
    std::vector<DrawElement> drawElements_;
    std::atomic<bool> unread_ = false;
};

size_t nv12ByteCount(PixelSize size);
void convertToNv12(ReadBackFormat format, PixelSize size, const uint8_t* pixels, uint8_t* destination);

// The QZFrameFormat of pixels that were read back.
int32_t hostFormatOf(ReadBackFormat format);

}  // namespace tervyn
