#pragma once

#include <cstdint>
#include <utility>

#include "effects/color_chain.h"
#include "pipeline/cpu/planar_export.h"
#include "pipeline/cpu/plane_turns.h"
#include "pipeline/draw/element_placement.h"
#include "pipeline/draw/source_textures.h"
#include "render/context/target_pool.h"

namespace tervyn {

// A picture on its way through the effect chain: a source, and the work on it that has not been drawn yet.
//
// Colour conversion, turning, clipping and per-pixel colour filters are only noted, and cost nothing until something
// needs the pixels. An effect that reads neighbouring pixels does, and flattens the picture into a target; otherwise
// everything happens in the one draw that places it, over no more than the rectangle it covers.
class WorkingPicture {
public:
    WorkingPicture(const ElementSource& source, int uprightTurn);
    explicit WorkingPicture(const FrameBufferNode& target);

    PixelSize size() const;
    bool isOpaque() const { return source_.opaque; }

    // Keeps a part, given as fractions of the picture.
    void crop(const PixelRect& clip);
    ColorChain& colors() { return colors_; }

    // A target of `size()` that holds the picture with all the work done; null when it cannot be drawn.
    const FrameBufferNode* flatten(OpenglCtx& ctx);

    // Whether the picture can get to its place without a draw: when it goes there texel for texel, from a target that
    // it leaves unchanged, or from video planes or an opaque still that the CPU converts and scales faster than the
    // driver would; video planes may also be turned by quarters and mirrored on their way.
    bool canBeCopied(OpenglCtx& ctx, const Placement& placement) const;
    // Replaces the pixels of `destination` at that place.
    int32_t copy(OpenglCtx& ctx, const Placement& placement, const FrameBufferNode& destination) const;
    // The same for the pixels of `part` alone, of a picture that went as I420.
    void copyPart(OpenglCtx& ctx, const Placement& placement, const FrameBufferNode& destination, PixelBox part) const;

    // Puts the picture into an export frame as I420 over `under` when it can get to its place there without a draw,
    // unchanged in colour; whether it did.
    bool goesAsI420(OpenglCtx& ctx, const Placement& placement, const I420Backdrop& under,
                    const PlanarExport& frame) const;

    // Draws the picture at `positions` of the bound frame buffer, with the caller's blending.
    int32_t draw(OpenglCtx& ctx, const Placement& placement, const QuadCorners& positions, bool dark = false) const;

private:
    // How the picture is turned and mirrored on its way to `placement`.
    PlaneTurn turnFor(const Placement& placement) const;
    // The same as `canBeCopied`, whatever the picture's opacity.
    bool reachesPlaceOnCpu(OpenglCtx& ctx, const Placement& placement) const;
    bool canBeScaled(OpenglCtx& ctx) const;
    // For a picture that goes texel for texel: the texels that it shows, and the pixels where they go.
    std::pair<PixelBox, PixelBox> texelBoxes(const Placement& placement) const;
    int32_t scale(OpenglCtx& ctx, const Placement& placement, const FrameBufferNode& destination) const;

    ElementSource source_;
    const FrameBufferNode* target_ = nullptr;  // what `source_` reads, if that is a target
    PictureView view_;
    ColorChain colors_;
};

}  // namespace tervyn
