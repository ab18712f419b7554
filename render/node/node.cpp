/*
 * Holds a node's place in the scene tree and turns its position, rotation, scale, skew and anchor
 * into matrices. Setters store values and mark the node dirty; matrices are computed when a getter
 * or visit() next needs them, then cached. During a visit, processParentFlags() merges the
 * parent's changes with the node's own and refreshes the model-view matrix that draw() receives. A
 * node owns its children through references, while a child's parent link is a plain pointer that
 * has to be cleared on removal.
 */
#include "render/node/node.h"

#include <algorithm>

#include "render/base/float_compare.h"
#include "render/base/node_transform.h"
#include "render/base/string_format.h"

namespace tervyn {
namespace {

bool nearlyEqual(Vec2 a, Vec2 b) {
    return withinEpsilon(a.x, b.x) && withinEpsilon(a.y, b.y);
}

Vec2 fractionOf(Size size, Vec2 fraction) {
    return {size.width * fraction.x, size.height * fraction.y};
}

}  // namespace

Node::~Node() {
    // Children may live on through references held elsewhere, so their parent pointers must be
    // cleared before this node is gone.
    removeAllChildren();
}

std::string Node::description() const {
    return StringFormat("<Node | Tag = %d", tag_);
}

void Node::releaseGLResources() {
    for (const AutoPtr<Node>& child : children_) child->releaseGLResources();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    transformUpdated_ = reorderChildrenDirty_ = true;
    children_.emplace_back(child);
    child->setLocalZOrder(localZOrder);
    child->setTag(tag);
    child->setParent(this);
}

void Node::removeChild(Node* child) {
    const auto entry = std::ranges::find(children_, child, &AutoPtr<Node>::get);
    if (entry == children_.end()) return;
    // Must come before the erase, which may drop the last reference and destroy the child.
    child->setParent(nullptr);
    children_.erase(entry);
}

void Node::removeAllChildren() {
    for (const AutoPtr<Node>& child : children_) child->setParent(nullptr);
    children_.clear();
}

void Node::sortAllChildren() {
    if (!reorderChildrenDirty_) return;
    // The stable sort keeps children with equal z order in the order they were added.
    std::ranges::stable_sort(children_, {}, [](const AutoPtr<Node>& child) { return child->getLocalZOrder(); });
    reorderChildrenDirty_ = false;
}

void Node::setPosition(Vec2 position) {
    if (position == position_) return;
    place(position_, position);
    // An explicit position ends the normalized mode, or processParentFlags() would overwrite it
    // when the parent's size changes.
    usesNormalizedPosition_ = false;
}

void Node::setPosition3D(Vec3 position) {
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

void Node::setOriginPosition(float x, float y) {
    // Scaling about the anchor moves the node's origin by -(scale - 1) * anchor, and this offset
    // makes up for it: x = 10, scale 2 and anchor 50 give 60. It uses the current scale and
    // anchor, so later changes to them are not followed.
    setPosition(x + (scale_.x - 1) * anchorPointInPoints_.x, y + (scale_.y - 1) * anchorPointInPoints_.y);
}

void Node::setPositionNormalized(Vec2 position) {
    if (nearlyEqual(position, normalizedPosition_)) return;
    // Only the fraction is stored. The actual position needs the parent's size and is worked out
    // in processParentFlags(), so position_ keeps its old value until the next visit.
    normalizedPosition_ = position;
    usesNormalizedPosition_ = normalizedPositionDirty_ = true;
    markDirty();
}

void Node::setRotation3D(Vec3 degrees) {
    if (degrees != getRotation3D()) setAngles({degrees.x, degrees.y}, {degrees.z, degrees.z});
}

void Node::setRotationQuat(const Quaternion& rotation) {
    const Vec3 degrees = eulerDegreesFromQuaternion(rotation);
    // The given quaternion is kept as it is, and the angles are derived from it. In setAngles() it
    // is the other way round; both forms have to be stored together because computeTransform()
    // reads the quaternion and the z angles.
    rotationQuat_ = rotation;
    rotationXY_ = {degrees.x, degrees.y};
    rotationZ_ = {degrees.z, degrees.z};
    markDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (nearlyEqual(anchor, anchorPoint_)) return;
    anchorPoint_ = anchor;
    updateAnchorInPoints();
}

void Node::setContentSize(Size size) {
    if (nearlyEqual({size.width, size.height}, {contentSize_.width, contentSize_.height})) return;
    contentSize_ = size;
    contentSizeDirty_ = true;
    updateAnchorInPoints();
}

Rect Node::getBoundingBox() const {
    return TransformRectBounds({0, 0, contentSize_.width, contentSize_.height}, getNodeToParentAffineTransform());
}

const Mat4& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        transform_ = computeTransform();
        transformDirty_ = false;
    }
    return transform_;
}

Mat4 Node::getNodeToParentTransform(const Node* ancestor) const {
    Mat4 transform = getNodeToParentTransform();
    // Parents are multiplied on the left, up to but not including the ancestor. If the ancestor is
    // null or not above this node, the result reaches to the root.
    for (const Node* node = parent_; node && node != ancestor; node = node->parent_) {
        transform = node->getNodeToParentTransform() * transform;
    }
    return transform;
}

AffineTransform Node::getNodeToParentAffineTransform(const Node* ancestor) const {
    AffineTransform transform = getNodeToParentAffineTransform();
    for (const Node* node = parent_; node && node != ancestor; node = node->parent_) {
        transform = transform.then(node->getNodeToParentAffineTransform());
    }
    return transform;
}

void Node::setNodeToParentTransform(const Mat4& transform) {
    markDirty();
    transform_ = transform;
    // Cleared last, so getNodeToParentTransform() returns the given matrix instead of computing
    // one. The next change that marks the transform dirty replaces it.
    transformDirty_ = false;
}

const Mat4& Node::getParentToNodeTransform() const {
    if (inverseDirty_) {
        inverse_ = getNodeToParentTransform();
        inverse_.inverse();
        inverseDirty_ = false;
    }
    return inverse_;
}

Mat4 Node::getWorldToNodeTransform() const {
    Mat4 transform = getNodeToWorldTransform();
    transform.inverse();
    return transform;
}

void Node::setVisible(bool visible) {
    // A hidden node is not visited, so it missed its parent's moves.
    if (visible && !visible_) markDirty();
    visible_ = visible;
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = modulateChannel(opacity_, parentOpacity);
    updateColor();
}

void Node::updateDisplayedColor(Color3B parentColor) {
    displayedColor_ = {modulateChannel(color_.r, parentColor.r), modulateChannel(color_.g, parentColor.g),
                       modulateChannel(color_.b, parentColor.b)};
    updateColor();
}

void Node::visit(NodeRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden node keeps its pending flags, because processParentFlags(), which clears them, is
    // not reached.
    if (!visible_) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    draw(renderer, modelViewTransform_, flags);
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // Resolved before the flags are collected, so the move counts in this same visit. With a
    // parent of 400 by 200, the fraction (0.5, 0.25) gives (200, 50).
    if (usesNormalizedPosition_ && parent_ && ((parentFlags & kContentSizeDirty) || normalizedPositionDirty_)) {
        position_ = fractionOf(parent_->getContentSize(), normalizedPosition_);
        normalizedPositionDirty_ = false;
        markDirty();
    }

    uint32_t flags = parentFlags;
    if (contentSizeDirty_) flags |= kContentSizeDirty;
    if (transformUpdated_) flags |= kTransformDirty;
    // Without a change here or above, the cached matrix stays and parentTransform is not read, so
    // a caller that passes a new matrix must also set kTransformDirty.
    if (flags & (kTransformDirty | kContentSizeDirty))
        modelViewTransform_ = parentTransform * getNodeToParentTransform();
    // Cleared only after being merged into flags, which carry the changes on to draw().
    transformUpdated_ = contentSizeDirty_ = false;
    return flags;
}

Mat4 Node::computeTransform() const {
    return ComputeNodeTransform(getPosition3D(), rotationQuat_, scale_, pivot(), rotationZ_, skew_);
}

void Node::setAngles(Vec2 rotationXY, Vec2 rotationZ) {
    if (rotationXY == rotationXY_ && rotationZ == rotationZ_) return;
    rotationXY_ = rotationXY;
    rotationZ_ = rotationZ;
    rotationQuat_ = quaternionFromEulerDegrees(rotationXY.x, rotationXY.y, rotationZ.x, rotationZ.y);
    markDirty();
}

void Node::updateAnchorInPoints() {
    // Has to follow each change of size or anchor: a size of 200 by 100 with anchor (0.5, 0.5)
    // gives (100, 50).
    anchorPointInPoints_ = fractionOf(contentSize_, anchorPoint_);
    markDirty();
}

void Node::setParent(Node* parent) {
    parent_ = parent;
    markDirty();
}

}  // namespace tervyn
