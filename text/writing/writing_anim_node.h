#pragma once

#include <optional>

#include "render/base/mat4.h"
#include "render/gl/blend_func.h"
#include "render/gl/gl_handles.h"
#include "text/writing/writing_points.h"

namespace tervyn {

class SDFRenderer;

// Reveals an image as if it were painted stroke by stroke. Each frame takes `generateDrawPoints`, `buildDrawNode` and
// `draw`, in that order, on the renderer's thread.
class WritingAnimNode final : public RefCountedObject {
public:
    // Zig-zags that uncover the image. Every other mode below `kModeOutlines` sweeps diagonally.
    static constexpr uint32_t kModeRows = 1;
    static constexpr uint32_t kModeColumns = 2;
    // The image's own outlines, drawn as lines under it.
    static constexpr uint32_t kModeOutlines = 1000;

    struct Flips {
        bool x = false;
        bool y = false;
    };

    WritingAnimNode();

    // Whoever draws skips a node that is not enabled.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // A mode above `kModeOutlines` is ignored.
    void setMode(uint32_t mode);
    uint32_t mode() const { return mode_; }
    // Degrees about the rectangle's centre.
    void setRotation(float degrees);
    // Mirrors the strokes and the image. The first call also makes the outline mode draw its image top row first.
    void setFlips(bool x, bool y) { flips_ = {x, y}; }
    void setAlpha(float alpha) { alpha_ = alpha; }
    // How the finished picture meets the target. Like the image, it is premultiplied.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    // Fits the strokes to the pixels that the image covers. The outline mode takes those that the renderer's
    // writing-points cache has under `key`.
    void generateDrawPoints(SDFRenderer& renderer, const Rect& rect, int32_t key);
    // Chooses the strokes up to `progress` (0 to 1) and gives the pen's place, in pixels from the rectangle's corner.
    // False, leaving `touchPoint` alone, without strokes; else whether the node is enabled.
    bool buildDrawNode(float progress, Vec2& touchPoint);
    // Draws `image` (top row first; may be null) into the bound target, whose size is the renderer's view size.
    bool draw(SDFRenderer& renderer, const Mat4& parentMatrix, const GLTextureHandle* image);
    // The last draw's parent matrix times the node's placement.
    const Mat4& resultMatrix() const { return resultMatrix_; }

private:
    void generateZigZag(Size size);
    bool drawMaskedImage(SDFRenderer& renderer, const GLTextureHandle* image);
    void drawOutlines(SDFRenderer& renderer, const Mat4& parentMatrix);
    void show(SDFRenderer& renderer, const GLTextureHandle* picture, Flips flips) const;
    Vec2 pivot() const { return {rect_.width * anchor_.x, rect_.height * anchor_.y}; }
    Mat4 modelMatrix(float scale) const;

    bool enabled_ = false;
    uint32_t mode_ = 0;
    Rect rect_;
    float rotation_ = 0;
    Vec2 anchor_;
    std::optional<Flips> flips_;
    float alpha_ = 1;
    BlendFunc blend_ = kBlendPremultiplied;

    AutoPtr<WritingPointsCacheObj> strokes_;
    float scale_ = 1;  // From the strokes' area to the rectangle.
    AutoPtr<DrawNode> drawNode_;
    Mat4 resultMatrix_;
};

}  // namespace tervyn
