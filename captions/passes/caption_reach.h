// Tells, without laying a caption out, that it draws nothing in a frame: outside it, fully clear or of no size. That
// keeps many captions that wait beside the frame, or hidden by their opacity, from costing every frame.
#pragma once

#include <cstdint>

#include "captions/caption.h"
#include "captions/layout/caption_pose.h"
#include "captions/passes/caption_render.h"

namespace tervyn {

// Gathers the reach of a caption while its items are laid out.
class ReachFinder {
public:
    // Nothing is found for a caption whose drawing cannot be foretold: one with a picture, a mask or an animation.
    explicit ReachFinder(const Caption& caption);

    bool foretells() const { return foretold_; }

    void add(const CaptionItem& item, const CaptionRender& render, const TextPlace& place, PixelSize frame);
    // Once every item has been laid out and drawn.
    std::optional<CaptionReach> result(PixelSize frame) const;

private:
    bool foretold_;
    float radius_ = 0;
    std::vector<CaptionReach::Item> items_;
};

// Only for a caption whose reach was found since its last change, in a frame of the same size.
bool drawsNothingIn(const Caption& caption, PixelSize frame, int64_t time);

// The upright rectangle of the frame, in its pixels, outside which the caption draws nothing at that time; nothing when
// its reach in a frame of that size is not known.
std::optional<Rect> reachedRect(const Caption& caption, PixelSize frame, int64_t time);

}  // namespace tervyn
