/*
 * Renders composition trees depth first and brings each result onto the picture before the next
 * tree starts, so a later tree sees what earlier ones drew. Leaves are drawn into targets of the
 * picture's size, or are the picture itself, and inner nodes mix two such targets into a third.
 * The first failure ends the whole list.
 */
#include "pipeline/draw/tree_renderer.h"

#include "effects/general_program.h"
#include "pipeline/draw/element_renderer.h"
#include "pipeline/draw/target_draw.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// The selector of 1 keeps a leaf from counting as premultiplied by default; its own
// `premultiplied` and `opaque` flags decide.
FrameElement elementOf(const TreeNode& leaf) {
    return {.opaque = leaf.opaque,
            .filters = leaf.filters,
            .sourceRotation = leaf.sourceRotation,
            .rotation = leaf.rotation,
            .mirror = leaf.mirror,
            .width = leaf.width,
            .height = leaf.height,
            .lineSize = leaf.lineSize,
            .kind = leaf.kind,
            .pixels = leaf.pixels,
            .premultiplied = leaf.premultiplied,
            .blendSelector = 1,
            .transparency = leaf.transparency,
            .show = leaf.show,
            .clip = leaf.clip,
            .cacheKey = leaf.cacheKey,
            .planar = leaf.planar};
}

bool mixes(MixMode mode) {
    return mode == MixMode::Mask || mode == MixMode::Screen || mode == MixMode::Darken;
}

// Draws one tree, children first. Each step gives the target that holds its node, or null after a failure.
class TreeRenderer {
public:
    TreeRenderer(OpenglCtx& ctx, const FrameBufferNode& picture) : ctx_(ctx), picture_(picture) {}

    int32_t draw(const TreeNode& root) {
        const FrameBufferNode* result = renderNode(root);
        if (!result) return failure_;
        if (!holdsPicture_) return apiOpenGLDrawTarget(ctx_, *result, picture_);
        // When the root is itself a main-picture leaf, the result is `picture_` and the copy does
        // nothing.
        apiOpenGLCopyToTarget(*result, picture_);
        return kOk;
    }

private:
    const FrameBufferNode* renderNode(const TreeNode& node) {
        // A node that lacks either child is drawn as a leaf, even if it has the other.
        if (!node.left || !node.right) return renderLeaf(node);
        // Without a mixing mode the right child alone gives the result. The left one is not
        // visited, so a main-picture leaf there does not set `holdsPicture_`.
        if (!mixes(node.right->mix)) return renderNode(*node.right);
        const FrameBufferNode* left = renderNode(*node.left);
        const FrameBufferNode* right = left ? renderNode(*node.right) : nullptr;
        return right ? mix(*left, *right, node.right->mix) : nullptr;
    }

    const FrameBufferNode* renderLeaf(const TreeNode& leaf) {
        // The picture is handed out without a copy. That works because mixing writes to a target
        // of its own and the picture is not written until `draw` has the final result.
        if (leaf.kind == ElementKind::MainPicture) {
            holdsPicture_ = true;
            return &picture_;
        }
        const FrameBufferNode* target = apiOpenGLAcquireTreeTarget();
        if (!target) return nullptr;
        const FrameElement element = elementOf(leaf);
        Canvas canvas(*target);
        const int32_t result = drawNormalElement(ctx_, element, enginePlacement(ctx_, element), canvas);
        return succeeded(result) ? &canvas.touch() : nullptr;
    }

    // Blending is off so that the program's output replaces whatever the reused target held.
    const FrameBufferNode* mix(const FrameBufferNode& left, const FrameBufferNode& right, MixMode mode) {
        const FrameBufferNode* target = apiOpenGLAcquireTreeTarget();
        const GeneralDraw draw{.source = {left.texture, left.size()},
                               .blendType = static_cast<int32_t>(mode),
                               .blendSource = {right.texture, right.size()}};
        if (!target || !succeeded(useGeneralProgram(ctx_, draw))) return nullptr;
        target->bind();
        blendOff();
        ctx_.quad.draw();
        return target;
    }

    // Keys count down, so the nodes of one tree do not share a target: with two element leaves
    // under a root, the left takes the first key, the right that minus 1 and the mix that minus 2.
    // The next tree starts from the first key again, which is fine as the earlier result is on the
    // picture by then.
    const FrameBufferNode* apiOpenGLAcquireTreeTarget() {
        return apiOpenGLEnsureFrameBuffer(ctx_, nextKey_--, picture_.width, picture_.height);
    }

    bool succeeded(int32_t result) {
        if (result < 0) failure_ = result;
        return result >= 0;
    }

    OpenglCtx& ctx_;
    const FrameBufferNode& picture_;
    int64_t nextKey_ = target_key::kFirstTreeNode;
    // The answer when a target could not be had, since that failure brings no code of its own.
    int32_t failure_ = invalidError();
    // A result made from the picture replaces it; laid over it, what is half-transparent would show twice.
    bool holdsPicture_ = false;
};

}  // namespace

int32_t RenderNodeTree(OpenglCtx& ctx, const NodeTreeList* trees, const FrameBufferNode& picture) {
    for (; trees; trees = trees->next) {
        if (!trees->root) continue;
        if (const int32_t result = TreeRenderer(ctx, picture).draw(*trees->root); result < 0) return result;
    }
    return kOk;
}

}  // namespace tervyn
