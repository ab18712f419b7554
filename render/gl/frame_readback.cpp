/*
 * Draws the frame into a copy, reads that as RGBA and packs the bytes into the frame's own format.
 */
#include "render/gl/frame_readback.h"

#include <vector>

#include "render/gl/general_programs.h"
#include "render/gl/texel_layout.h"

namespace tervyn {

bool ReadFramePixels(GLFrameImpl& frame, void* destination, size_t byteCount) {
    if (!destination || byteCount < frame.byteSize() || frame.getTextureTarget() != GL_TEXTURE_2D) return false;

    const FrameBufferState callerTarget = FrameBufferState::current();
    GLFrameImpl copy(frame.getWidth(), frame.getHeight());
    std::vector<uint8_t> rgba(copy.byteSize());
    const bool read =
        QZCreateCopyProgram()->processFrames({&frame}, &copy) && copy.readPixels(rgba.data(), rgba.size());
    callerTarget.restore();

    // Packing waits for both the draw and the read to succeed, so `destination` is untouched on
    // failure.
    if (read) packRgbaPixels(rgba, frame.pixelFormat(), static_cast<uint8_t*>(destination));
    return read;
}

}  // namespace tervyn
