/*
 * Draws sprites through a shared texture atlas and checks the resulting pixels and quads. A sprite
 * writes its quad into the atlas with insertQuad, and draw() then renders whatever the atlas
 * holds, so sprites must be inserted before drawing. Pixel boxes have y pointing up, like node
 * positions.
 */
#include "render/node/sprite.h"

#include "render/gl/quad_shader_program.h"
#include "tests/render/gl/canvas_fixture.h"

namespace tervyn::test {
namespace {

class SpriteTest : public CanvasTest {
protected:
    SpriteTest() {
        atlas_->setTexture(
            textureOf(Picture(64, 32, kWhite).fill({32, 8, 40, 16}, kRed).fill({40, 16, 48, 24}, kBlue)));
    }

    // The atlas keeps the quad after the sprite is gone, so callers may insert a temporary sprite
    // and drop it.
    AutoPtr<Sprite> makeSprite(const Rect& texels, Vec2 position, bool rotated = false) {
        auto sprite = makeRef<Sprite>();
        sprite->init();
        sprite->setTextureRect(texels, rotated, texels.size());
        sprite->setPosition(position);
        return sprite;
    }

    Picture draw() {
        QuadShaderProgram program;
        EXPECT_TRUE(program.compileAndLink());
        clearCanvas();
        program.setDrawData(kBlendPremultiplied, atlas_->getQuads(), atlas_->getIndices(), atlas_->getTotalQuads(),
                            projection_);
        EXPECT_TRUE(program.processInput(atlas_->getTexture()));
        return picture();
    }

    static constexpr Rect kMarked{32, 8, 16, 16};  // red at its top left, blue at its bottom right
    static constexpr Rect kPlain{4, 4, 1, 1};

    AutoPtr<TextureAtlas> atlas_ = TextureAtlas::create(0);
};

TEST_F(SpriteTest, DrawsATreeOfSpritesFromOneAtlas) {
    const auto parent = makeSprite(kMarked, {10, 30});
    const auto child = makeSprite(kPlain, {20, 2});
    parent->addChild(child.get());
    parent->setRotation(90);
    child->setContentSize({6, 4});
    parent->insertQuad(atlas_.get(), 0);
    child->insertQuad(atlas_.get(), 1);
    // These changes come after insertion and must still reach the quad. Opacity 128 also scales
    // the colour, so yellow is drawn as (128, 128, 0, 128).
    child->setColor({255, 255, 0});
    child->setOpacityModifyRGB(true);
    child->updateDisplayedOpacity(128);

    Picture drawn = draw();
    EXPECT_EQ(drawn.boundsOf(kRed), (Box{18, 38, 26, 46}));
    EXPECT_EQ(drawn.boundsOf(kBlue), (Box{10, 30, 18, 38}));
    // The parent turns about its centre (18, 38), which takes its local (x, y) to (10 + y, 46 -
    // x). The child's x from 20 to 26 and y from 2 to 6 give this box.
    EXPECT_EQ(drawn.boundsOf({128, 128, 0, 128}), (Box{12, 20, 16, 26}));

    parent->setVisible(false);
    parent->updateTransform();
    drawn = draw();
    // Only the parent's quad vanishes; the child's 6 by 4 pixels remain.
    EXPECT_EQ(drawn.count(kClear), kWidth * kHeight - 24);
}

TEST_F(SpriteTest, TurnsARotatedTextureRectangle) {
    makeSprite(kMarked, {10, 30}, true)->insertQuad(atlas_.get(), 0);
    EXPECT_EQ(draw().boundsOf(kRed), (Box{18, 38, 26, 46}));
    // Texels divided by the 64 by 32 texture: 32/64, 8/32, 16/64 and 16/32.
    EXPECT_EQ(atlas_->getQuads()[0][3].texRect, (Rect{0.5f, 0.25f, 0.25f, 0.5f}));
}

TEST_F(SpriteTest, DrawsMoreQuadsThanSixteenBitIndicesReach) {
    const auto sprite = makeSprite(kPlain, {1, 1});
    // With four vertices to a quad, 16-bit indices reach 16384 quads, so more must be split into
    // batches. The marked quads are the first and last of two full batches and of the short third
    // one, six in all.
    for (size_t i = 0; i < 2 * kMaxQuadsPerBatch + 3; ++i) {
        // The first and last quads of each batch get a pixel of their own.
        const bool marked = (i + 1) % kMaxQuadsPerBatch < 2 || i == 2 * kMaxQuadsPerBatch + 2;
        sprite->setPosition(marked ? Vec2{static_cast<float>(i % 89), 9} : Vec2{-5, -5});
        sprite->insertQuad(atlas_.get(), i);
    }
    EXPECT_EQ(draw().count(kWhite), 6);
}

TEST_F(SpriteTest, InsertionShiftsQuadsAndGrowsTheAtlas) {
    for (const float x : {3.0f, 2.0f, 1.0f}) makeSprite(kPlain, {x, 0})->insertQuad(atlas_.get(), 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(atlas_->getQuads()[i][0].position.x, i + 1.0f);
    // Two triangles of the second quad, whose vertices start at 4; both use the edge between 5 and
    // 6.
    EXPECT_THAT(std::vector(atlas_->getIndices() + 6, atlas_->getIndices() + 12),
                testing::ElementsAre(4, 5, 6, 7, 6, 5));

    makeSprite(kPlain, {})->insertQuad(atlas_.get(), 5);
    // Index 5 needs room for 5 + 1 quads, while the quad count rises by just one. SIZE_MAX has no
    // valid successor, so that insertion leaves the count at 4.
    EXPECT_EQ(atlas_->getCapacity(), 6u);
    makeSprite(kPlain, {})->insertQuad(atlas_.get(), SIZE_MAX);
    EXPECT_EQ(atlas_->description(), "<TextureAtlas | totalQuads = 4>");
    EXPECT_EQ(atlas_->referenceCount(), 1);
    EXPECT_FALSE(TextureAtlas::create(SIZE_MAX));
}

}  // namespace
}  // namespace tervyn::test
