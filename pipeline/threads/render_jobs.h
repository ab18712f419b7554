// What the render thread does with a frame that was handed over.
#pragma once

#include <cstdint>

#include "platform/pixel_size.h"

namespace tervyn {

struct OpenglCtx;
struct RenderJob;

// Lets the host draw on the pixels of the elements that ask for it. Once for each frame, before it is drawn.
// False when the frame is not to be drawn, because the loop is asked to end.
bool runUserDrawing(OpenglCtx& ctx, const RenderJob& job);

// Draws a preview frame, shows it in the window or hands it to the frame sink, and reports caption sizes.
int32_t PreviewRender(OpenglCtx& ctx, const RenderJob& job);

// Draws the job's frame into its destination, as a snapshot of a preview and as an export frame.
int32_t renderSnapshot(OpenglCtx& ctx, const RenderJob& job);
int32_t QZRenderExportFrame(OpenglCtx& ctx, const RenderJob& job);

// The largest rectangle of even size and of the given width-to-height ratio, centred in a window.
PixelBox fitIntoWindow(PixelSize window, float displayRatio);

}  // namespace tervyn
