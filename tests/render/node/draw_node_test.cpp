/*
 * Draws shapes through a draw node and checks where they land, how they blend and what becomes of
 * their buffers. The node keeps its shapes between visits, and each visit fetches programs and
 * path textures from the renderer it is given. `SmallRenderer` is the least that can serve it: it
 * builds a new program on request and returns whatever path texture the test has put in `field`.
 */
#include "render/node/draw_node.h"

#include "render/node/node_renderer.h"
#include "tests/render/gl/canvas_fixture.h"

namespace tervyn::test {
namespace {

constexpr Color4F kRedF{1, 0, 0, 1};
constexpr Color4F kGreenF{0, 1, 0, 1};
constexpr Color4F kBlueF{0, 0, 1, 1};
constexpr Vec2 kBar[] = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};

struct SmallRenderer : LabelNodeRenderer {
    void releaseGLResources() override {}
    ReleasePool* getReleasePool() override { return &pool; }

    ShaderProgram* getProgram(ProgramKind kind, const ProgramParams&) override {
        // The new program replaces the last one, so a pointer from an earlier call is no longer
        // valid.
        program = createGeneralProgram(kind);
        return program->compileAndLink() ? program.get() : nullptr;
    }

    QuadShaderProgramBase<V3F_C4B_T2F_Quad>* getQuadProgram(QuadProgramKind kind, uint32_t flags) override {
        quadProgram = createQuadProgram(kind, flags);
        return quadProgram->compileAndLink() ? quadProgram.get() : nullptr;
    }

    AutoPtr<PathTexture> getPathTexture(const Path&) override { return field; }

    ReleasePool pool;
    std::unique_ptr<ShaderProgram> program;
    std::unique_ptr<QuadShaderProgramBase<V3F_C4B_T2F_Quad>> quadProgram;
    // Null until a test sets it, which stands for a path whose texture is not available.
    AutoPtr<PathTexture> field;
};

class DrawNodeTest : public CanvasTest {
protected:
    Picture draw() {
        clearCanvas();
        node_->visit(&renderer_, projection_, Node::kTransformDirty);
        return picture();
    }

    SmallRenderer renderer_;
    // Declared after the renderer because it is created from the renderer's pool; it is also
    // destroyed first, while that pool still exists.
    AutoPtr<DrawNode> node_ = DrawNode::create(renderer_.getReleasePool(), 2);
};

TEST_F(DrawNodeTest, DrawsPolygonsLinesAndPointsThroughATransformedParent) {
    Node parent;
    parent.setPosition(20, 50);
    parent.setRotation(90);
    parent.addChild(node_.get());
    node_->setPosition(4, 6);
    node_->setScale(2, 3);
    node_->drawPolygon(kBar, kRedF);
    const Vec2 corner[] = {{0, 0}, {0, 5}, {8, 5}};
    node_->drawPolyline(corner, kGreenF, [](V2F_C4B_T2F& vertex) { vertex.position.y += 10; });
    node_->setPointSize(4);
    node_->drawPoint({20, 20}, kBlueF);

    const uint32_t flags = parent.processParentFlags(projection_, 0);
    node_->visit(&renderer_, parent.getModelViewTransform(), flags);
    const Picture drawn = picture();
    // Scaled and moved, the bar covers (4, 6) to (24, 18) in the parent. The parent's turn maps
    // (x, y) to (20 + y, 50 - x), which gives columns 26 to 38 and rows 26 to 46.
    EXPECT_EQ(drawn.boundsOf(kRed), (Box{26, 26, 38, 46}));
    EXPECT_EQ(drawn.count(kRed), 12 * 20);
    EXPECT_EQ(drawn.boundsOf(kGreen), (Box{56, 30, 72, 47}));
    // This pixel lies within the bend of the line, which must not be filled.
    EXPECT_EQ(drawn.at(62, 38), kClear);
    // The point's centre maps to (86, 6). Its size stays 4 pixels, untouched by the node's scale.
    EXPECT_EQ(drawn.boundsOf(kBlue), (Box{84, 4, 88, 8}));
}

TEST_F(DrawNodeTest, BlendsPremultipliedWithItsDisplayedOpacity) {
    node_->drawPolygon(kBar, kRedF);
    node_->drawPolygon(kBar, {0, 0, 1, 0.5f});
    node_->setOpacity(200);
    node_->updateDisplayedOpacity(163);
    // The opacities multiply to 200 * 163 / 255, about 128 or one half. Red then has 0.5 and blue
    // 0.25 of full strength. Blue covers a quarter of the red, leaving 0.375, or 95, and alpha
    // adds up to 0.625, or 159.
    EXPECT_THAT(draw().at(3, 1), IsColor({95, 0, 63, 159}));
    node_->setVisible(false);
    EXPECT_EQ(draw().at(3, 1), kClear);
}

TEST_F(DrawNodeTest, RedrawsAfterAClearAndAfterLosingItsBuffers) {
    node_->drawPolygon(kBar, kRedF);
    draw();
    node_->clear();
    // Two points make no polygon and one point makes no line, so neither leaves a pixel.
    node_->drawPolygon(std::span(kBar, 2), kRedF);
    node_->drawPolyline(std::span(kBar, 1), kRedF);
    EXPECT_EQ(draw().count(kClear), kWidth * kHeight);

    node_->drawPolygon(kBar, kGreenF);
    EXPECT_EQ(draw().count(kGreen), 40);
    // The shapes outlive the buffers, so the next draw can fill new ones.
    node_->releaseGLResources();
    EXPECT_EQ(draw().count(kGreen), 40);
}

TEST_F(DrawNodeTest, DeletesItsBuffersWhenDestroyed) {
    const auto liveBuffers = [] {
        int count = 0;
        for (GLuint id = 1; id < 32; ++id) count += glIsBuffer(id);
        return count;
    };
    node_->drawPolygon(kBar, kRedF);
    draw();
    node_.reset();
    // Destroying the node does not delete its buffer at once; the buffer goes when the pool is
    // cleared.
    EXPECT_EQ(liveBuffers(), 1);
    renderer_.pool.clear();
    EXPECT_EQ(liveBuffers(), 0);
}

TEST_F(DrawNodeTest, FillsPathsFromTheirDistanceField) {
    Path path;
    path.addRect({12, 10, 56, 20});
    node_->addFilledPath(path, {0, 1, 0, 0.5f});
    node_->addFilledPath(path, kRedF);
    // Without a path texture the fill is skipped and nothing is drawn in its place.
    EXPECT_EQ(draw().count(kClear), kWidth * kHeight);

    // The edge, at texel 128, lies two thirds of the way across the used texels.
    renderer_.field = makeRef<PathTexture>();
    renderer_.field->texture = distanceRamp();
    renderer_.field->rect = {0, 0, 192, 1};
    const Picture drawn = draw();
    // The path spans columns 12 to 68 and rows 10 to 30, and its quad reaches 2 further on every
    // side. Two thirds of the way from column 10 to 70 is 50. The limit of 64 is half the fill's
    // alpha of 128.
    EXPECT_EQ(drawn.boundsWhere([](Rgba pixel) { return pixel.a > 64; }), (Box{50, 8, 70, 32}));
    EXPECT_THAT(drawn.at(60, 20), IsColor({0, 128, 0, 128}));
}

TEST_F(DrawNodeTest, TheRendererRestoresSavedTargets) {
    const FrameBufferState before = FrameBufferState::current();
    Texture2D other(3, 3);
    renderer_.pushFrameBufferState();
    other.focusFrameBuffer();
    renderer_.popFrameBufferState();
    // The second pop finds nothing saved and must leave the target as it is.
    renderer_.popFrameBufferState();
    EXPECT_EQ(FrameBufferState::current(), before);
}

}  // namespace
}  // namespace tervyn::test
