#pragma once

#include "captions/layout/caption_size.h"
#include "render/base/mat4.h"
#include "render/context/opengl_ctx.h"

namespace tervyn {

class SDFRendererImpl;

// Where the passes of a caption draw. They work in pixels of `frame`, from its top left corner, which covers the whole
// target whatever size that has.
struct CaptionCanvas {
    // A picture that is drawn aside before it is laid over the target.
    static constexpr int64_t kScratchTarget = -500;

    OpenglCtx& ctx;
    const FrameBufferNode& target;
    PixelSize frame;
    // The project's, which `frame` equals unless the target has another shape. What a layout leaves in the caption is
    // worked out in this one, so that a square thumbnail does not change later frames.
    PixelSize ownFrame;
    SDFRendererImpl& labels;

    int64_t time() const { return ctx.frameTime; }
    Rect bounds() const { return {0, 0, sizeOf(frame).width, sizeOf(frame).height}; }
    Mat4 projection() const { return Mat4::orthographic(sizeOf(frame).width, sizeOf(frame).height); }
    // Pixels of the target to one of the frame.
    float zoom() const { return sizeOf(target.size()).height / sizeOf(frame).height; }

    // Directs drawing over the target again.
    void resume() const {
        target.bind();
        blendOver();
    }
};

}  // namespace tervyn
