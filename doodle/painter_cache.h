#pragma once

#include <memory>

#include "doodle/painting_ops.h"
#include "platform/pixel_size.h"

namespace tervyn {

// The painter that a render object keeps for a drawing, made at `size` when it has none, and made again when a target
// of another size asks: a canvas stretched up would blur the drawing and lose what was too thin for it, and one shrunk
// would skip rows of it. A preview or an export keeps one size, so only snapshots of several sizes paint anew.
// `drawing` is any object that lives exactly as long as the host shows that drawing; the block's address would not do,
// since a new block may get it.
doodlePaintingOps& QZGetDoodleMosaicPainter(OpenglCtx& ctx, PixelSize size, const std::shared_ptr<const void>& drawing);

// Releases the painters whose drawings have ended. GL thread only, as is the above.
void dropEndedPainters(OpenglCtx& ctx);

}  // namespace tervyn
