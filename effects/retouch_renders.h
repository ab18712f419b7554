// The renders of retouching. GL thread only.
#pragma once

#include "effects/filter_renders.h"
#include "tervyn_base/frame.h"

namespace tervyn {

// `input` holds the element's whole picture, upright. Each gives the target that it drew, or null with `code` negative
// after a failure and left alone when there was nothing to draw.
using RetouchRender = const FrameBufferNode*(OpenglCtx& ctx, const FrameElement& element, const FrameBufferNode& input,
                                             int32_t& code);

RetouchRender QZHDRFilterRender;
RetouchRender QZDehazeFilterRender;
RetouchRender QZErasureFilterRender;
RetouchRender QZAIMattingFilterRender;
RetouchRender QZFaceReshapeFilterRender;
RetouchRender QZFaceBeautyFilterRender;
RetouchRender QZFlowEffectFilterRender;

FilterRender QZSkinBeautyFilterRender;

}  // namespace tervyn
