/*
 * Offers small helpers that need no slide: memory, logging, the last error, file checks and the
 * fitting of a rectangle to an aspect ratio.
 */
#include "tervyn_base/base.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/engine_log.h"
#include "engine/base/failure.h"
#include "platform/files.h"

namespace tervyn {

using namespace engine;

// The block is zeroed, and must be released with QZMemFree().
void* QZMemAlloc(size_t size) {
    return std::calloc(1, size);
}

void QZMemFree(void* block) {
    std::free(block);
}

void apiSetLogCallback(EngineLogCallback callback) {
    setLogCallback(callback);
}

int32_t apiSlideGetLastError() {
    return lastError();
}

int32_t apiIsFileExist(const char* path) {
    // Only a positive result counts, so a failure is not taken for an existing file.
    return guarded([&] { return int32_t{path && (fileExists(path) || folderExists(path))}; }) > 0;
}

PixelRect apiGetClipRect(float width, float height, float aspectWidth, float aspectHeight) {
    return aspectHeight > 0 ? apiGetClipRect2(width, height, double{aspectWidth} / aspectHeight) : PixelRect{};
}

PixelRect apiGetClipRect2(float width, float height, double aspectRatio) {
    // Written as a negation so that NaN is refused too.
    if (!(width > 0 && height > 0 && aspectRatio > 0 && std::isfinite(width * aspectRatio * height))) return {};
    // For 1920x1080 and a ratio of 1 this gives 1080x1080, centred from 420 to 1500 across.
    const float fittedWidth = static_cast<float>(std::min<double>(width, height * aspectRatio));
    const float fittedHeight = static_cast<float>(std::min<double>(height, width / aspectRatio));
    const float left = (width - fittedWidth) / 2;
    const float top = (height - fittedHeight) / 2;
    return {left, top, width - left, height - top};
}

}  // namespace tervyn
