#pragma once

#include "render/context/target_pool.h"

namespace tervyn {

// While it lives, each pixel of a target is drawn by the first pass that does not discard it. The passes after that
// fail a depth test there, before their shader runs, which a branch in a shader does not achieve on every driver.
// GL thread only.
class FirstDrawWins {
public:
    FirstDrawWins(OpenglCtx& ctx, const FrameBufferNode& target);
    FirstDrawWins(const FirstDrawWins&) = delete;
    FirstDrawWins& operator=(const FirstDrawWins&) = delete;
    ~FirstDrawWins();

private:
    const FrameBufferNode& target_;
};

}  // namespace tervyn
