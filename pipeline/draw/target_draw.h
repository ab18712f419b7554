// Drawing one render target onto another. GL thread only.
#pragma once

#include <cstdint>

#include "render/context/target_pool.h"

namespace tervyn {

struct TargetLook {
    float opacity = 1;
    bool dark = false;
    GLuint wipe = 0;     // a gray map: the source shows where its level is below the progress
    float progress = 0;  // percent

    bool isPlain() const { return opacity == 1 && !dark && wipe == 0; }
};

// Lays `source` over all of `destination`. 1 or an error code.
int32_t apiOpenGLDrawTarget(OpenglCtx& ctx, const FrameBufferNode& source, const FrameBufferNode& destination,
                            const TargetLook& look = {});

// Replaces all of `destination` with `source`, unless the two are one.
void apiOpenGLCopyToTarget(const FrameBufferNode& source, const FrameBufferNode& destination);

// While it lives, draws, clears and blits change no pixel outside a box.
class Scissor {
public:
    explicit Scissor(PixelBox box);
    Scissor(const Scissor&) = delete;
    Scissor& operator=(const Scissor&) = delete;
    ~Scissor();
};

}  // namespace tervyn
