/*
 * Keeps the captions in a map sorted by order and works out the frame they are laid out in. Each
 * access to the map holds the list's lock only for its own duration, and captions leave as shared
 * pointers, so they stay usable after it is released.
 */
#include "captions/caption_list.h"

#include <cmath>

#include "core/project.h"

namespace tervyn {

void CaptionList::add(int32_t order, std::shared_ptr<Caption> caption) {
    const std::scoped_lock lock(mutex_);
    // An order already in the map keeps its caption; the new one is not stored.
    captions_.emplace(order, std::move(caption));
}

void CaptionList::remove(int32_t order) {
    const std::scoped_lock lock(mutex_);
    captions_.erase(order);
}

std::shared_ptr<Caption> CaptionList::find(int32_t order) const {
    const std::scoped_lock lock(mutex_);
    const auto found = captions_.find(order);
    return found == captions_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<Caption>> CaptionList::takeAll() {
    const std::scoped_lock lock(mutex_);
    std::vector<std::shared_ptr<Caption>> taken;
    for (const auto& [order, caption] : captions_) taken.push_back(caption);
    captions_.clear();
    return taken;
}

PixelSize CaptionList::ownFrame() const {
    if (!project_) return fixedFrame_;
    const PixelSize frame = project_->renderSize();
    return {frame.width, frame.height};
}

PixelSize CaptionList::layoutFrame(PixelSize output) const {
    const PixelSize frame = ownFrame();
    if (!project_) return frame;
    const double zoom = static_cast<double>(frame.height) / output.height;
    // Fitting a frame into a window makes both sides even, which changes its shape a little.
    constexpr double kRoundingPixels = 4;
    const bool sameShape = std::abs(output.width - frame.width / zoom) <= kRoundingPixels;
    // With an own frame of 1920x1080, an 853x480 output gives a zoom of 2.25 and an expected width
    // of 853.3, so the frame stays 1920x1080. A 480x480 output gets 1080x1080.
    return {sameShape ? frame.width : std::max(static_cast<int>(std::lround(output.width * zoom)), 1), frame.height};
}

}  // namespace tervyn
