#pragma once

#include <vector>

#include "pipeline/threads/render_object.h"

namespace tervyn {

struct FrameElement;

// Where the tagged media of the frame just drawn lie, and after them its tagged captions. GL thread only.
std::vector<DrawElement> collectDrawElements(OpenglCtx& ctx, const FrameElement* elements);

}  // namespace tervyn
