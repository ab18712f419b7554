#pragma once

#include "render/gl/gl_frame.h"

namespace tervyn {

// The frame that renderers create: `makeRef<Texture2D>(width, height, GL_RED)`.
class Texture2D : public GLFrameImpl {
public:
    using GLFrameImpl::GLFrameImpl;

    // Replaces a rectangle of the texture. `rowBytes` is the distance between source rows, 0 when tightly packed.
    bool updateSubData(const void* pixels, int x, int y, int width, int height, size_t rowBytes = 0);
};

}  // namespace tervyn
