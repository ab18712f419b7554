/*
 * Checks how a node combines anchor, scale, rotation and position, how transforms chain through
 * ancestors, and how parents sort and release children. Only the last test needs reference-counted
 * nodes. The y axis points up and positive angles turn clockwise.
 */
#include "render/node/node.h"

#include "tests/render/base/geometry_matchers.h"

namespace tervyn::test {
namespace {

TEST(Node, TurnsClockwiseAboutItsAnchor) {
    Node node;
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize({100, 50});
    node.setPosition(10, 20);
    node.setRotation(90);
    // The position places the unturned corner, so the anchor is at (10 + 50, 20 + 25) = (60, 45).
    // The corner's offset (-50, -25) turns into (-25, 50).
    EXPECT_THAT(node.convertToWorldSpace(), IsAt(35, 95));
    EXPECT_THAT(node.getBoundingBox().origin(), IsAt(35, -5));
    node.setAnchorPointEnabled(false);
    EXPECT_THAT(node.convertToWorldSpace(), IsAt(10, 20));

    node.setAnchorPointEnabled(true);
    node.setRotationQuat({});
    node.setScale(3, 2);
    // Scaling about the centre shifts the corner by (50 - 150, 25 - 50), which setOriginPosition
    // must make up for.
    node.setOriginPosition(7, 8);
    EXPECT_THAT(node.convertToWorldSpace(), IsAt(7, 8));
}

TEST(Node, MapsThroughItsAncestorsAndBack) {
    Node leaf, middle, root;
    root.addChild(&middle);
    middle.addChild(&leaf);
    root.setPosition(100, 0);
    middle.setRotation(-90);
    leaf.setScale(2);
    // Scaled to (6, 2), turned to (-2, 6), then moved by 100; the next check leaves out root's own
    // move.
    EXPECT_THAT(leaf.convertToWorldSpace({3, 1}), IsAt(98, 6));
    EXPECT_THAT(leaf.getNodeToParentAffineTransform(&root).map({3, 1}), IsAt(-2, 6));
    EXPECT_THAT(leaf.getWorldToNodeAffineTransform().map({98, 6}), IsAt(3, 1));
    EXPECT_THAT(leaf.getWorldToNodeTransform().toAffine().map({98, 6}), IsAt(3, 1));

    EXPECT_THAT(leaf.getParentToNodeAffineTransform().map({6, 2}), IsAt(3, 1));
    leaf.setNodeToParentTransform(Mat4::translation(1, 1));
    EXPECT_THAT(leaf.getParentToNodeAffineTransform().map({6, 2}), IsAt(5, 1));
}

TEST(Node, FollowsItsParentsSizeAndReportsWhatChanged) {
    Node child, parent;
    child.setPositionNormalized({0.5f, 0.25f});
    // With no parent the relative position cannot be resolved, and this early visit must not stop
    // later ones from doing so.
    child.visit(nullptr, {}, 0);
    parent.addChild(&child);
    for (const float size : {40.0f, 80.0f}) {
        parent.setContentSize({size, size});
        const uint32_t flags = parent.processParentFlags(Mat4::translation(1, 0), 0);
        child.visit(nullptr, parent.getModelViewTransform(), flags);
        EXPECT_THAT(child.getModelViewTransform().toAffine().map({}), IsAt(1 + size / 2, size / 4));
    }
    parent.setAnchorPoint({1e-8f, 0});
    parent.setRotation(0);
    // The incoming matrix differs from the last one, but a change above is announced by the flags,
    // not found by comparing.
    EXPECT_EQ(parent.processParentFlags({}, 0), 0u);
    parent.setSkewX(5);
    EXPECT_EQ(parent.processParentFlags({}, 0), Node::kTransformDirty);
}

TEST(Node, SortsAndReleasesItsChildren) {
    const auto kept = makeRef<Node>();
    auto parent = makeRef<Node>();
    parent->addChild(kept.get(), 3, 30);
    parent->addChild(makeRef<Node>().get(), 1, 10);
    parent->addChild(makeRef<Node>().get(), 2, 20);
    parent->sortAllChildren();
    // Sorting by the second argument puts tag 20 in the middle. Removing a node that is no child,
    // as below, changes nothing.
    parent->removeChild(parent->getChildren()[1].get());
    parent->removeChild(parent.get());
    ASSERT_EQ(parent->getChildren().size(), 2u);
    EXPECT_EQ(parent->getChildren()[0]->description(), "<Node | Tag = 10");

    parent.reset();
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->referenceCount(), 1);
}

}  // namespace
}  // namespace tervyn::test
