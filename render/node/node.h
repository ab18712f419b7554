#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/base/color.h"
#include "render/base/mat4.h"
#include "render/base/ref_counted.h"

namespace tervyn {

class NodeRenderer;

// An element of the scene graph: a placement in its parent, a colour and children. Angles are in degrees, and a
// positive z angle turns the x axis towards -y. Matrices are computed when asked for. GL thread only.
class Node : public RefCountedObject {
public:
    // The flags that visit and draw pass down.
    static constexpr uint32_t kTransformDirty = 1;
    static constexpr uint32_t kContentSizeDirty = 2;

    static constexpr int kNoTag = -1;

    ~Node() override;

    virtual bool init() { return true; }
    virtual std::string description() const;

    // Lets the children drop their GL objects.
    virtual void releaseGLResources();

    // Tree

    // Takes a reference to the child. Null is ignored.
    void addChild(Node* child, int localZOrder = 0, int tag = kNoTag);
    void removeChild(Node* child);
    void removeAllChildren();

    // Orders the children by z-order, when one was added since the last call.
    void sortAllChildren();
    const std::vector<AutoPtr<Node>>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }

    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int order) { localZOrder_ = order; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Placement

    Vec2 getPosition() const { return position_; }
    Vec3 getPosition3D() const { return {position_.x, position_.y, positionZ_}; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    float getPositionZ() const { return positionZ_; }
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPosition3D(Vec3 position);
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    void setPositionZ(float z) { place(positionZ_, z); }

    // Positions the node so that its origin lies at (x, y) after scaling about the anchor.
    void setOriginPosition(float x, float y);

    // The position as a fraction of the parent's content size, followed until setPosition moves the node.
    Vec2 getPositionNormalized() const { return normalizedPosition_; }
    Vec2 getNormalizedPosition() const { return getPositionNormalized(); }
    void setPositionNormalized(Vec2 position);
    void setNormalizedPosition(Vec2 position) { setPositionNormalized(position); }

    float getScale() const { return scale_.x; }
    float getScaleX() const { return scale_.x; }
    float getScaleY() const { return scale_.y; }
    float getScaleZ() const { return scale_.z; }
    void setScale(float scale) { place(scale_, {scale, scale, scale}); }
    void setScale(float x, float y) { place(scale_, {x, y, scale_.z}); }
    void setScaleX(float scale) { place(scale_.x, scale); }
    void setScaleY(float scale) { place(scale_.y, scale); }
    void setScaleZ(float scale) { place(scale_.z, scale); }

    float getSkewX() const { return skew_.x; }
    float getSkewY() const { return skew_.y; }
    void setSkewX(float degrees) { place(skew_.x, degrees); }
    void setSkewY(float degrees) { place(skew_.y, degrees); }

    float getRotation() const { return rotationZ_.x; }
    Vec3 getRotation3D() const { return {rotationXY_.x, rotationXY_.y, rotationZ_.x}; }
    const Quaternion& getRotationQuat() const { return rotationQuat_; }
    void setRotation(float degrees) { setAngles(rotationXY_, {degrees, degrees}); }
    void setRotation3D(Vec3 degrees);
    void setRotationQuat(const Quaternion& rotation);

    // The two z angles: equal ones are a rotation, different ones shear.
    float getRotationSkewX() const { return rotationZ_.x; }
    float getRotationSkewY() const { return rotationZ_.y; }
    void setRotationSkewX(float degrees) { setAngles(rotationXY_, {degrees, rotationZ_.y}); }
    void setRotationSkewY(float degrees) { setAngles(rotationXY_, {rotationZ_.x, degrees}); }

    // The pivot, as a fraction of the content size. While it is disabled the node pivots about its origin.
    Vec2 getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const { return anchorPointInPoints_; }
    bool isAnchorPointEnabled() const { return anchorPointEnabled_; }
    void setAnchorPoint(Vec2 anchor);
    void setAnchorPointEnabled(bool enabled) { place(anchorPointEnabled_, enabled); }

    virtual Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);

    // The content's bounds in the parent.
    virtual Rect getBoundingBox() const;

    // Matrices

    virtual const Mat4& getNodeToParentTransform() const;

    // Up to, but not including, the ancestor; null goes up to the root.
    Mat4 getNodeToParentTransform(const Node* ancestor) const;
    AffineTransform getNodeToParentAffineTransform() const { return getNodeToParentTransform().toAffine(); }
    AffineTransform getNodeToParentAffineTransform(const Node* ancestor) const;

    // Holds until the placement next changes.
    void setNodeToParentTransform(const Mat4& transform);

    // A matrix without an inverse stands for its own inverse.
    const Mat4& getParentToNodeTransform() const;
    AffineTransform getParentToNodeAffineTransform() const { return getParentToNodeTransform().toAffine(); }
    Mat4 getNodeToWorldTransform() const { return getNodeToParentTransform(nullptr); }
    AffineTransform getNodeToWorldAffineTransform() const { return getNodeToParentAffineTransform(nullptr); }
    Mat4 getWorldToNodeTransform() const;
    AffineTransform getWorldToNodeAffineTransform() const { return getNodeToWorldAffineTransform().inverted(); }
    Vec2 convertToWorldSpace(Vec2 point = {}) const { return getNodeToWorldTransform().toAffine().map(point); }

    // As of the last visit.
    const Mat4& getModelViewTransform() const { return modelViewTransform_; }

    // Appearance

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);

    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = displayedOpacity_ = opacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const { return displayedColor_; }
    virtual void setColor(Color3B color) { color_ = displayedColor_ = color; }
    virtual void updateDisplayedColor(Color3B parentColor);

    virtual bool isOpacityModifyRGB() const { return false; }
    virtual void setOpacityModifyRGB(bool /*modify*/) {}

    // Drawing

    // Updates the model-view matrix and draws this node only; a class with visible children visits them itself.
    virtual void visit(NodeRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(NodeRenderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}

    // Brings the model-view matrix up to date and returns the flags for the children.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);

    // Hooks for nodes that keep vertices: after a change of placement, and of the displayed colour or opacity.
    virtual void updateTransform() {}
    virtual void updateColor() {}

protected:
    void markDirty() { transformDirty_ = inverseDirty_ = transformUpdated_ = true; }

    // Builds the node-to-parent matrix; getNodeToParentTransform keeps it until the node is marked dirty.
    virtual Mat4 computeTransform() const;

    // The anchor in points while it is enabled, else the origin.
    Vec2 pivot() const { return anchorPointEnabled_ ? anchorPointInPoints_ : Vec2{}; }

private:
    template <typename T>
    void place(T& field, const T& value) {
        if (field == value) return;
        field = value;
        markDirty();
    }

    void setAngles(Vec2 rotationXY, Vec2 rotationZ);
    void updateAnchorInPoints();
    void setParent(Node* parent);

    Vec2 position_;
    float positionZ_ = 0;
    Vec2 normalizedPosition_;
    Vec3 scale_{1, 1, 1};
    Vec2 skew_;
    Vec2 rotationXY_;
    Vec2 rotationZ_;  // the z-x and z-y angles
    Quaternion rotationQuat_;
    Vec2 anchorPoint_;
    Vec2 anchorPointInPoints_;
    Size contentSize_;
    bool anchorPointEnabled_ = true;
    bool usesNormalizedPosition_ = false;
    bool normalizedPositionDirty_ = false;
    bool contentSizeDirty_ = true;

    Mat4 modelViewTransform_;
    mutable Mat4 transform_;
    mutable Mat4 inverse_;
    bool transformUpdated_ = true;  // the model-view matrix is stale
    mutable bool transformDirty_ = true;
    mutable bool inverseDirty_ = true;

    Node* parent_ = nullptr;
    std::vector<AutoPtr<Node>> children_;
    bool reorderChildrenDirty_ = false;
    int localZOrder_ = 0;
    int tag_ = kNoTag;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_{255, 255, 255};
    Color3B displayedColor_{255, 255, 255};
};

}  // namespace tervyn
