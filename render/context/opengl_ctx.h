#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/pixel_size.h"
#include "platform/units.h"
#include "render/context/context_state.h"
#include "render/context/quad.h"
#include "render/context/target_pool.h"

namespace tervyn {

struct CaptionList;
struct DoodleList;
class RenderLoop;

// One GL render object: a preview, a project's exports and snapshots, or caption measuring. It
// belongs to the thread that holds its GL context; other threads reach it only through the
// functions of pipeline/threads/render_object.h and the captions under `captionLock`.
//
// A default-constructed one draws with whatever GL context is current.
struct OpenglCtx {
    // The size of the frame being drawn. Changes between frames, under `captionLock`.
    PixelSize outputSize;
    // The frame size in whose pixels the media engine gave this frame's show rectangles.
    PixelSize requestedSize;
    // The timeline time of the frame being drawn, in microseconds. Changes between frames, under
    // `captionLock`.
    int64_t frameTime = 0;
    // Per-pixel colour filters join the draw that converts or places a picture, and a picture that reaches its place
    // texel for texel is copied there. Switched off, every step but a lookup image (which still joins the placing draw)
    // is a draw of its own, nothing is copied in place of a draw and edge keying takes no shortcuts. Both give the same
    // pixels.
    bool fusesPasses = true;
    // A picture that is only scaled and moved on its way is scaled by the CPU where that is faster than a draw, with
    // the same pixels within rounding. Tests switch it off to compare.
    bool scalesOnCpu = true;
    // An export frame that is one video, only copied or scaled on its way and with nothing over it, goes to an encoder
    // that takes I420 as such, within rounding of the drawn frame. Tests switch it off to compare.
    bool exportsI420 = true;

    // A preview, which would rather draw a frame without an effect than wait for it.
    bool realTime = false;

    TargetPool targets;
    Quad quad;

    // Held while captions are drawn or prepared, and while their list is replaced or an entry of it is changed or
    // deleted.
    std::mutex captionLock;
    std::shared_ptr<CaptionList> captions;
    // The project's own list, which has its own lock. Set before the first frame.
    std::shared_ptr<DoodleList> doodles;

    // The EGL objects, settings and frame hand-over of an object that a render thread runs.
    std::shared_ptr<RenderLoop> loop;

    double frameSeconds() const { return toSeconds(frameTime); }

    // What a higher layer keeps in this render object from frame to frame (filter programs, the
    // label renderer, doodle painters). It is default-constructed on first use and destroyed on
    // the GL thread while the context is still current.
    template <class State>
    State& state() {
        return state_.get<State>();
    }

    // Releases every GL object; the context must be current.
    void releaseResources() {
        state_.clear();
        targets.clear();
        quad = {};
    }

private:
    ContextState state_;
};

}  // namespace tervyn
