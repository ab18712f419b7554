/*
 * Saves frame buffer states on a stack, so nested render targets are undone last in, first out.
 */
#include "render/node/node_renderer.h"

namespace tervyn {

void NodeRenderer::pushFrameBufferState() {
    savedStates_.push_back(FrameBufferState::current());
}

void NodeRenderer::popFrameBufferState() {
    if (savedStates_.empty()) return;
    savedStates_.back().restore();
    savedStates_.pop_back();
}

}  // namespace tervyn
