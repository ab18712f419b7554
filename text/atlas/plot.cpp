/*
 * Packs glyph images into a plot's own copy of its texels and hands out the part that changed. An
 * image gets a position from the rectanizer, is copied row by row and widens one dirty rectangle,
 * which the next prepareForUpload takes and clears. Positions inside a plot count from its own
 * corner; `area_` shifts them to page coordinates in locators and uploads.
 */
#include "text/atlas/plot.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace tervyn::skgpu {
namespace {

constexpr int kUploadAlignment = 4;

void swapRedAndBlue(uint8_t* row, size_t bytes) {
    for (size_t i = 0; i < bytes; i += Raster::kColorChannels) {
        std::swap(row[i], row[i + 2]);
    }
}

}  // namespace

uint64_t nextGeneration() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

Plot::Plot(size_t page, size_t index, const TexelRect& area, int bytesPerPixel)
    : locator_{nextGeneration(), page, index},
      area_(area),
      bytesPerPixel_(bytesPerPixel),
      rectanizer_(area.width, area.height) {}

// The constructor draws a fresh id, so locators of this plot do not match the new one, although
// page, index and area are the same.
Plot Plot::successor() const {
    return {locator_.page, locator_.plot, area_, bytesPerPixel_};
}

std::optional<AtlasLocator> Plot::addSubImage(const Raster& image) {
    const auto position = rectanizer_.addRect(image.width, image.height);
    if (!position) {
        return std::nullopt;
    }
    // Texels are allocated with the first image, so a plot that is never filled needs no copy.
    if (pixels_.pixels.empty()) {
        pixels_ = Raster(area_.width, area_.height, bytesPerPixel_);
    }
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = pixels_.row(position->y + y) + position->x * bytesPerPixel_;
        std::copy_n(image.row(y), image.rowBytes(), row);
        if (bytesPerPixel_ == Raster::kColorChannels) {
            swapRedAndBlue(row, image.rowBytes());
        }
    }
    // Filtering reads one texel past the image, where the page may still hold part of an evicted one.
    markDirty({position->x - 1, position->y - 1, image.width + 2, image.height + 2});
    return AtlasLocator{locator_, area_.x + position->x, area_.y + position->y};
}

// Grows the dirty rectangle to cover `rect` too, clipped to the plot. A 10 by 12 image at (0, 0)
// arrives as (-1, -1, 12, 14) and leaves (0, 0, 11, 13).
void Plot::markDirty(const TexelRect& rect) {
    const TexelRect& before = dirty_ ? *dirty_ : rect;
    const int left = std::max(0, std::min(before.x, rect.x));
    const int top = std::max(0, std::min(before.y, rect.y));
    const int right = std::min(area_.width, std::max(before.x + before.width, rect.x + rect.width));
    const int bottom = std::min(area_.height, std::max(before.y + before.height, rect.y + rect.height));
    dirty_ = {left, top, right - left, bottom - top};
}

void Plot::resetRects() {
    *this = successor();
}

std::optional<Plot::Upload> Plot::prepareForUpload() {
    const std::optional<TexelRect> dirty = std::exchange(dirty_, std::nullopt);
    if (!dirty) {
        return std::nullopt;
    }
    // Widens the columns to multiples of four bytes. With one byte per pixel, columns 5 to 11
    // become 4 to 12; with four, the step is 1 and nothing changes.
    const int step = kUploadAlignment / bytesPerPixel_;
    const int left = dirty->x / step * step;
    const int right = std::min(area_.width, (dirty->x + dirty->width + step - 1) / step * step);
    return Upload{pixels_.row(dirty->y) + left * bytesPerPixel_,
                  pixels_.rowBytes(),
                  {area_.x + left, area_.y + dirty->y, right - left, dirty->height}};
}

}  // namespace tervyn::skgpu
