#pragma once

#include <functional>
#include <vector>

#include "pipeline/threads/render_object.h"

namespace tervyn {

struct FrameElement;

// What the host is told of the frame just drawn.
struct FrameReport {
    // Where its tagged media lie, and after them its tagged captions.
    std::vector<DrawElement> drawElements;
    // The calls that tell of the captions whose size on screen has changed, as `drawElements` shows them. Made once
    // the frame has been handed over, so that a host that is told of a size finds it among the draw elements.
    std::vector<std::function<void()>> captionSizeReports;
};

// Without `checkCaptionSizes` a change of size is told with a later frame. GL thread only.
FrameReport reportFrame(OpenglCtx& ctx, const FrameElement* elements, bool checkCaptionSizes);

}  // namespace tervyn
