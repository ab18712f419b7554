/*
 * Reveals a picture gradually along a moving pen. generateDrawPoints() picks or makes the strokes
 * for a rectangle, buildDrawNode() turns the part written so far into geometry, and draw() renders
 * it, so they have to run in that order. In outline mode the strokes go straight to the current
 * target and the picture follows. In the zig-zag modes they form a mask in the renderer's scratch
 * target, which is multiplied with the picture before being shown. Strokes have their own
 * coordinates, and scale_ takes them to the rectangle's size.
 */
#include "text/writing/writing_anim_node.h"

#include <algorithm>
#include <cmath>

#include "render/base/log_print.h"
#include "render/base/node_transform.h"
#include "text/renderer/sdf_renderer.h"
#include "text/unit_interval.h"

namespace tervyn {
namespace {

// Zig-zags are laid out in a box whose longer side has this length, whatever the rectangle's size.
constexpr float kBoxSide = 200;
constexpr float kStrokeGap = 20;
constexpr float kAspectTolerance = 0.0001f;
constexpr size_t kFewestDrawnPoints = 5;
constexpr float kStrokeWidthFactor = 0.2f;
constexpr Color4F kStrokeColor{1, 1, 1, 1};

// The mask is a fan from the origin over the pen's way, so it covers the box only once the pen has been all along the
// right and the bottom edge. Each sweep therefore ends with a stroke over the strip that is left.

void sweepRows(Path& path, Size box) {
    // In a box 50 high the rows end at 20, 40 and 50; the clamp keeps the last one inside.
    for (float top = 0; top < box.height; top += kStrokeGap) {
        const float bottom = std::min(top + kStrokeGap, box.height);
        path.lineTo({0, bottom}).lineTo({box.width, bottom}).lineTo({box.width, top});
    }
}

void sweepColumns(Path& path, Size box) {
    for (float left = 0; left < box.width; left += kStrokeGap) {
        const float right = std::min(left + kStrokeGap, box.width);
        path.lineTo({right, 0}).lineTo({right, box.height}).lineTo({left, box.height});
    }
}

void sweepDiagonals(Path& path, Size box) {
    const float shorter = std::min(box.width, box.height);
    for (float at = kStrokeGap; at < shorter; at += kStrokeGap) {
        path.lineTo({0, at}).lineTo({at, 0});
    }
    // `swept` trails `at` by one step, so each pass covers the strip of the bottom and right edges
    // between them. For a 200 by 50 box the strips run from 0 to 20 and 20 to 40, and the lines
    // after the loop cover the rest from 40.
    float swept = 0;
    for (float at = kStrokeGap; at < shorter; swept = at, at += kStrokeGap) {
        path.lineTo({swept, box.height}).lineTo({at, box.height}).lineTo({box.width, swept}).lineTo({box.width, at});
    }
    path.lineTo({swept, box.height}).lineTo({box.width, box.height}).lineTo({box.width, swept});
}

Path zigZag(uint32_t mode, Size box) {
    Path path;
    path.moveTo({0, 0});
    switch (mode) {
        case WritingAnimNode::kModeRows: sweepRows(path, box); break;
        case WritingAnimNode::kModeColumns: sweepColumns(path, box); break;
        default: sweepDiagonals(path, box); break;
    }
    return path.lineTo({box.width, box.height});
}

float longerSide(Size size) {
    return std::max(size.width, size.height);
}

}  // namespace

WritingAnimNode::WritingAnimNode() : drawNode_(DrawNode::create(nullptr)) {}

void WritingAnimNode::setMode(uint32_t mode) {
    if (mode != mode_ && mode <= kModeOutlines) {
        mode_ = mode;
        // generateZigZag() compares only aspect ratios, so strokes of the old mode would be kept
        // for a rectangle of the same shape.
        strokes_.reset();
    }
}

void WritingAnimNode::setRotation(float degrees) {
    if (degrees != rotation_) {
        rotation_ = degrees;
        // A new angle puts the anchor back at the centre, so another anchor has to be set after
        // the angle; the same angle again leaves it alone.
        anchor_ = {0.5f, 0.5f};
    }
}

void WritingAnimNode::generateDrawPoints(SDFRenderer& renderer, const Rect& rect, int32_t key) {
    rect_ = rect;
    // Keeps empty, infinite and NaN sizes away from the divisions below. The product also rules
    // out sides whose area overflows a float.
    if (rect.isEmpty() || !std::isfinite(rect.width * rect.height)) {
        strokes_.reset();
    } else if (mode_ == kModeOutlines) {
        // Only a lookup: the strokes must already be in the cache under these 32 bits, else
        // strokes_ becomes null and nothing is written.
        strokes_ = renderer.writingPointsCache().find(static_cast<uint32_t>(key));
    } else {
        generateZigZag(rect.size());
    }
    scale_ = strokes_ ? longerSide(rect.size()) / longerSide(strokes_->size) : 1;
}

void WritingAnimNode::generateZigZag(Size size) {
    const float aspect = size.width / size.height;
    // NAN fails the comparison below, which forces new strokes when there are none.
    const float boxAspect = strokes_ ? strokes_->size.width / strokes_->size.height : NAN;
    if (std::abs(aspect - boxAspect) <= kAspectTolerance) {
        return;
    }
    LogPrint(Severity::Debug, kLogTag, "WritingAnimNode generate draw points,%f,%f", aspect, boxAspect);
    strokes_ = makeRef<WritingPointsCacheObj>();
    // A 400 by 100 rectangle has aspect 4 and gets a 200 by 50 box, so scale_ becomes 2.
    strokes_->size = aspect >= 1 ? Size{kBoxSide, kBoxSide / aspect} : Size{kBoxSide * aspect, kBoxSide};
    strokes_->chain = sampleStrokes(zigZag(mode_, strokes_->size), false, true);
}

bool WritingAnimNode::buildDrawNode(float progress, Vec2& touchPoint) {
    drawNode_->clear();
    if (!strokes_) {
        return false;
    }
    const Flips flips = flips_.value_or(Flips{});
    // Flips within the strokes' own space, where the rectangle measures its size divided by
    // scale_: 400 wide at scale 2 gives a translation of 200 with a scale of -1.
    const WritingPointsTransform mirror{
        .translate = {flips.x ? rect_.width / scale_ : 0, flips.y ? rect_.height / scale_ : 0},
        .scale = {flips.x ? -1.0f : 1.0f, flips.y ? -1.0f : 1.0f}};
    const WritingProgress written = writeUpTo(strokes_->chain, progress);
    drawNode_->setLineWidth(writingLineWidth(kStrokeWidthFactor));
    for (const std::span<const Vec2> stroke : written.strokes) {
        if (stroke.size() < kFewestDrawnPoints) {
            continue;
        }
        if (mode_ == kModeOutlines) {
            drawNode_->drawPolyline(stroke, kStrokeColor, mirror.asVertexCallback());
        } else {
            drawNode_->drawPolygon(stroke, kStrokeColor, mirror.asVertexCallback());
        }
    }
    if (mode_ != kModeOutlines && progress >= 1) {
        // Points a unit apart cut the corners of the strokes, which would leave nicks in the finished image.
        const auto [width, height] = strokes_->size;
        // No mirroring here, since a full box is its own mirror image.
        drawNode_->drawPolygon(std::array<Vec2, 4>{{{0, 0}, {width, 0}, {width, height}, {0, height}}}, kStrokeColor);
    }
    // Without a pen position the caller's touchPoint keeps its value. The result is in the
    // rectangle's units, without rect_.x and rect_.y.
    if (written.pen) {
        touchPoint = mirror.transformPoint(*written.pen) * scale_;
    }
    return enabled_;
}

bool WritingAnimNode::draw(SDFRenderer& renderer, const Mat4& parentMatrix, const GLTextureHandle* image) {
    if (mode_ == kModeOutlines) {
        drawOutlines(renderer, parentMatrix);
        show(renderer, image, flips_ ? Flips{flips_->x, !flips_->y} : Flips{});
    } else if (drawMaskedImage(renderer, image)) {
        // The flips went into the masked image already, so they are not applied a second time.
        show(renderer, &renderer.defaultTexture(), {});
    }
    resultMatrix_ = parentMatrix * modelMatrix(1);
    return true;
}

// Leaves in the renderer's scratch target the image where the strokes are, and nothing elsewhere.
bool WritingAnimNode::drawMaskedImage(SDFRenderer& renderer, const GLTextureHandle* image) {
    if (!strokes_ || !image) {
        return false;
    }
    renderer.pushFrameBufferState();
    // Stays null if the target cannot be focused or there is no program; the saved state is still
    // restored and draw() shows nothing.
    ShaderProgram* program = nullptr;
    if (renderer.defaultTexture().focusFrameBuffer()) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        const Mat4 topDown = Mat4::scaling(1, -1) * Mat4::orthographic(strokes_->size.width, strokes_->size.height);
        drawNode_->visit(&renderer, topDown, Node::kTransformDirty);
        program = renderer.getProgram(ProgramKind::AlphaTexture);
    }
    if (program) {
        TargetParams target = *program->targetParams();
        target.flipX = flips_ && flips_->x;
        target.flipY = flips_ && flips_->y;
        program->setTargetTransform(target);
        // Multiplies the picture by the alpha that the strokes left in the target: 1 keeps a
        // pixel, 0 clears it. The strokes must therefore be drawn first.
        program->setBlendFunc({GL_DST_ALPHA, GL_ZERO});
        program->processInput(image);
    }
    renderer.popFrameBufferState();
    return program != nullptr;
}

void WritingAnimNode::drawOutlines(SDFRenderer& renderer, const Mat4& parentMatrix) {
    drawNode_->visit(&renderer, parentMatrix * modelMatrix(scale_), Node::kTransformDirty);
}

void WritingAnimNode::show(SDFRenderer& renderer, const GLTextureHandle* picture, Flips flips) const {
    const float alpha = clampToUnit(alpha_);
    ShaderProgram* program = picture ? renderer.getProgram(ProgramKind::AlphaTexture, {.alpha = alpha}) : nullptr;
    if (!program) {
        return;
    }
    // The program fades only the alpha channel, so the colours of a premultiplied picture fade in the blend.
    BlendFunc blend = blend_;
    if (blend.source == GL_ONE || blend.source == GL_SRC_ALPHA) {
        glBlendColor(0, 0, 0, alpha);
        // GL_CONSTANT_ALPHA scales the colours by the alpha set just above. The alpha channel
        // keeps GL_ONE, as the program has already faded it and it would otherwise fade twice.
        blend = {GL_CONSTANT_ALPHA, blend.destination, BlendFactors{GL_ONE, blend.destination}};
    }
    program->setBlendFunc(blend);
    program->setTargetTransform(
        {.rect = rect_, .angle = rotation_, .pivot = pivot(), .flipX = flips.x, .flipY = flips.y});
    program->processInput(picture);
}

Mat4 WritingAnimNode::modelMatrix(float scale) const {
    const Quaternion turn = quaternionFromEulerDegrees(0, 0, rotation_, rotation_);
    // The scale acts first, taking stroke coordinates to the rectangle's size before the turn
    // about the pivot. show() passes the same angle and pivot for the picture, so the two must
    // change together.
    return ComputeNodeTransform({rect_.x, rect_.y, 0}, turn, {1, 1, 1}, pivot()) * Mat4::scaling(scale, scale);
}

}  // namespace tervyn
