// Fetching the frames of an off-screen preview. Hosts do so from their callbacks, so nothing here takes the edit lock.
#include <algorithm>
#include <cstdlib>

#include "api/guard.h"
#include "api/project/playback_state.h"
#include "core/log.h"

using namespace tervyn;

namespace {

constexpr const char* kFetchName = "QZGetPreviewingImageData";

// Compares the ratios by cross multiplication, in 64 bits because the products can exceed 32. For
// 1920 x 1080 and 1280 x 720 both products are 1382400; with 1279 x 720 they differ by 1080, which
// is too much. An image of 0 x 0 matches any shape.
bool haveSameShape(PixelSize a, PixelSize b) {
    constexpr int64_t kTolerance = 2;
    return std::abs(int64_t{a.width} * b.height - int64_t{b.width} * a.height) <= kTolerance;
}

int32_t fetchImage(VirtualVideoObj& project, int32_t format, int32_t* width, int32_t* height,
                   std::span<uint8_t> buffer) {
    PreviewingImage& image = previewOf(project).image;
    const PixelSize stored = image.size();
    const PixelSize frame{project.frameWidth, project.frameHeight};
    QZLogPrint(SdkLogLevel::Info, "%s(%p) IN! (%d x %d) (%d x %d) \n", kFetchName, &project, stored.width,
               stored.height, frame.width, frame.height);
    if (!haveSameShape(stored, frame)) {
        QZLogPrint(SdkLogLevel::Info, "%s(%p) diff (%d x %d) (%d x %d) buff_size:%zu\n", kFetchName, &project,
                   stored.width, stored.height, frame.width, frame.height, buffer.size());
        // The host gets a blank buffer in place of a picture in the wrong shape, and its width and
        // height are not written.
        std::ranges::fill(buffer, 0);
        return 0;
    }
    PixelSize copied;
    const auto fetch = image.fetch(format, buffer, copied);
    if (fetch == PreviewingImage::Fetch::BufferTooSmall) {
        QZLogPrint(SdkLogLevel::Info, "%s(%p) discard (%d x %d) buff_size:%zu\n", kFetchName, &project, stored.width,
                   stored.height, buffer.size());
        return 0;
    }
    // Written only when pixels were copied, as the return value does not tell. The size is the one
    // that fetch reported, since a new frame may have replaced the image after `stored` was read.
    if (fetch == PreviewingImage::Fetch::Copied && width) *width = copied.width;
    if (fetch == PreviewingImage::Fetch::Copied && height) *height = copied.height;
    QZLogPrint(SdkLogLevel::Info, "%s(%p) OUT\n", kFetchName, &project);
    return kOk;
}

}  // namespace

int32_t QZIsNeedDrawVideoFrame(QZProject* hVirtualVideo) {
    return guarded([&] {
        const auto project = findProject(hVirtualVideo);
        return project && previewOf(*project).image.isUnread() ? 1 : 0;
    });
}

int32_t QZGetPreviewingImageData(QZProject* hVirtualVideo, int32_t nFormat, int32_t* pWidth, int32_t* pHeight,
                                 uint8_t* pBuffer, int32_t nBufferSize) {
    const auto project = findLiveProject(hVirtualVideo, __func__);
    if (!project) return kOk;
    // A null buffer or a negative size becomes an empty span.
    const std::span<uint8_t> buffer(pBuffer, pBuffer ? std::max(nBufferSize, 0) : 0);
    return guarded([&] { return fetchImage(*project, nFormat, pWidth, pHeight, buffer); });
}

// Meant to be called twice: first without pElements to learn the count, then with room for that
// many. If a newer frame has more elements by then, the second call fails.
int32_t QZGetDrawElements(QZProject* hVirtualVideo, QZDrawElement* pElements, int32_t* pCount) {
    const auto project = findLiveProject(hVirtualVideo, __func__);
    if (!project) return kOk;
    if (!pCount) return invalidError();
    return guarded([&] {
        const std::vector<DrawElement> elements = previewOf(*project).image.drawElements();
        if (!pElements) {
            *pCount = static_cast<int32_t>(elements.size());
            return kOk;
        }
        if (*pCount < std::ssize(elements)) return invalidError();
        std::ranges::copy(elements, pElements);
        return kOk;
    });
}
