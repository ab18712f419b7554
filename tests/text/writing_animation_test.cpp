/*
 * Draws an image through a WritingAnimNode at chosen progress values and checks what is uncovered,
 * where the pen stands and how traced strokes look. The fixture holds the node, the image and the
 * target rectangle; tests change these and call frame, which also leaves the pen and the stroke
 * flag behind for them. The last two tests run the outline tracer and the points cache directly,
 * without drawing.
 */
#include "tests/text/label_fixture.h"
#include "text/writing/writing_anim_node.h"
#include "text/writing/writing_path_tracer.h"

namespace tervyn::test {
namespace {

// The pointer borrows the picture's pixels, so the picture must outlive its use and hold at least
// one pixel.
const uint8_t* bytesOf(const Picture& picture) {
    return &picture.pixels.front().r;
}

class WritingAnimation : public LabelDrawing {
protected:
    WritingAnimation() {
        const Picture picture = Picture::quadrants(100, 100);
        image_.UploadTexturePixels(bytesOf(picture), image_.byteSize());
        node_->setEnabled(true);
        node_->setFlips(false, false);
    }

    Picture frame(float progress, const Texture2D* image) {
        return capture(400, 400, [&](const Mat4& projection) {
            // The points have to match the current rectangle before strokes are built from them.
            // The draw follows even when there are no strokes, since outline mode must still show
            // the image then.
            node_->generateDrawPoints(*renderer_, rect_, kKey);
            hasStrokes_ = node_->buildDrawNode(progress, pen_);
            node_->draw(*renderer_, projection, image);
        });
    }

    static constexpr int32_t kKey = 7;
    Texture2D image_{100, 100};
    AutoPtr<WritingAnimNode> node_ = makeRef<WritingAnimNode>();
    Rect rect_{0, 0, 400, 400};
    Vec2 pen_;
    bool hasStrokes_ = false;
};

TEST_F(WritingAnimation, EachZigZagUncoversItsOwnSideFirst) {
    const struct {
        uint32_t mode;
        std::array<Rgba, 4> corners;
    } cases[] = {
        {WritingAnimNode::kModeRows, {kRed, kGreen, kClear, kClear}},
        {WritingAnimNode::kModeColumns, {kRed, kClear, kBlue, kClear}},
        {0, {kRed, kGreen, kBlue, kClear}},
    };
    for (const auto& [mode, corners] : cases) {
        SCOPED_TRACE(mode);
        node_->setMode(mode);
        // The corners expected below belong to the mode set just before, so this value has to
        // leave that mode in force.
        node_->setMode(1001);
        EXPECT_TRUE(inkOf(frame(0, &image_)).empty());
        EXPECT_THAT(frame(0.6f, &image_), HasQuadrants(corners[0], corners[1], corners[2], corners[3]));
        EXPECT_THAT(frame(1, &image_), HasQuadrants());
    }
}

TEST_F(WritingAnimation, EveryZigZagEndsWithTheWholeImageUncovered) {
    for (const uint32_t mode : {WritingAnimNode::kModeRows, WritingAnimNode::kModeColumns, 0u}) {
        for (const Box box : {Box{0, 0, 400, 400}, {0, 0, 400, 173}, {0, 0, 91, 400}, {0, 0, 400, 30}}) {
            SCOPED_TRACE(testing::Message() << mode << " " << box.width() << " x " << box.height());
            node_->setMode(mode);
            rect_ = Rect::fromEdges(box.left, box.top, box.right, box.bottom);
            const auto shownAt = [&](float progress) {
                return std::ranges::count(frame(progress, &image_).pixels, 255, &Rgba::a);
            };
            // Nearly everything must show just before the end, so that the last step brings no
            // visible jump: of 400 x 30 = 12000 pixels, more than 11880.
            EXPECT_GT(shownAt(0.999f), box.width() * box.height() * 0.99);
            EXPECT_EQ(shownAt(1), box.width() * box.height());
        }
    }
}

TEST_F(WritingAnimation, ThePenStaysOnTheStrokesWhateverTheProgress) {
    node_->setMode(WritingAnimNode::kModeRows);
    rect_ = {20, 30, 200, 100};
    // Progress below 0 and NAN count as 0, and above 1 as 1. The pen is relative to the
    // rectangle's corner: it ends at (200, 100), not at (220, 130).
    const std::pair<float, Vec2> cases[] = {{-3, {0, 0}}, {NAN, {0, 0}}, {1, {200, 100}}, {1e30f, {200, 100}}};
    for (const auto& [progress, expected] : cases) {
        frame(progress, &image_);
        EXPECT_EQ(pen_, expected) << progress;
    }
    EXPECT_THAT(inkOf(frame(1, &image_)), IsNear({20, 30, 220, 130}));

    rect_ = {0, 0, 400, 200};
    node_->setFlips(true, false);
    const Picture mirrored = frame(0.3f, &image_);
    EXPECT_THAT(mirrored.at(380, 20), IsColor(kRed));
    frame(0, &image_);
    EXPECT_EQ(pen_, (Vec2{400, 0}));

    rect_ = {0, 0, NAN, 0};
    EXPECT_TRUE(inkOf(frame(1, &image_)).empty());
    EXPECT_FALSE(hasStrokes_);
}

TEST_F(WritingAnimation, TheImageFadesAndTurns) {
    node_->setAlpha(0.5f);
    EXPECT_THAT(frame(1, &image_).at(100, 100), IsColor({128, 0, 0, 128}));
    node_->setAlpha(1);
    node_->setRotation(90);
    EXPECT_THAT(frame(1, &image_), HasQuadrants(kGreen, kYellow, kRed, kBlue));
    const Vec3 corner = node_->resultMatrix().transformPoint({0, 0, 0});
    EXPECT_NEAR(corner.x, -1, 1e-4);
    EXPECT_NEAR(corner.y, 1, 1e-4);
}

TEST_F(WritingAnimation, TheOutlineModeDrawsTheTracedImageUnderIt) {
    node_->setMode(WritingAnimNode::kModeOutlines);
    EXPECT_THAT(frame(1, &image_), HasQuadrants());
    EXPECT_FALSE(hasStrokes_);

    const Picture shape = Picture(100, 100, kBlack).fill({10, 20, 80, 50}, kWhite);
    ASSERT_EQ(QZTraceWritingPoints(renderer_.get(), bytesOf(shape), 100, 100, kKey), kKey);
    rect_ = {50, 10, 300, 300};
    const Picture whole = frame(1, nullptr);
    // The 100 pixel source is stretched to 300, so the shape's left edge lands at 50 + 10 x 3 = 80
    // and its bottom at 10 + 50 x 3 = 160. Only the outline is stroked, which leaves the inside
    // clear.
    EXPECT_THAT(inkOf(whole), IsNear({80, 70, 290, 160}));
    EXPECT_THAT(whole.at(180, 110), IsColor(kClear));
    EXPECT_NEAR(frame(0.5f, nullptr).count(kWhite), whole.count(kWhite) / 2, 12);
    EXPECT_THAT(frame(1, &image_).at(100, 70), IsColor(kRed));
}

TEST(WritingTracer, FindsOutlinesAndHolesOfADimImage) {
    Picture image(130, 60, {40, 40, 40});
    image.fill({60, 5, 125, 45}, {70, 70, 70}).fill({80, 15, 100, 30}, {40, 40, 40}).fill({5, 5, 8, 8}, {70, 70, 70});
    WritingPathTracer tracer;
    tracer.setImage({image.width, image.height, bytesOf(image)});
    // Both greys, 40 and 70, lie below 127, so comparing raw values with the threshold would find
    // no outline. The two contours expected are the large box and its hole.
    tracer.threshold(127);
    Path path;
    ASSERT_TRUE(tracer.tracePath(path));
    EXPECT_EQ(path.contours().size(), 2u);  // The speck is too small to count.
    EXPECT_EQ(path.bounds(), (Rect{60, 5, 65, 40}));

    tracer.threshold(255);
    // The path still holds the earlier contours, so tracing has to empty it even when it finds
    // nothing.
    ASSERT_TRUE(tracer.tracePath(path));
    EXPECT_TRUE(path.isEmpty());
}

TEST(WritingPoints, TheCacheKeepsAHundredChainsAndTheFirstOfEachKey) {
    WritingPointsCache cache;
    // Keys 0 to 100 make 101 chains, one too many, so key 0 is dropped. Key 1 is still there, and
    // a second put returns its old chain.
    for (uint32_t key = 0; key <= 100; ++key) cache.put(key, {}, {{{1, 2}}});
    EXPECT_FALSE(cache.find(0));
    EXPECT_EQ(cache.put(1, {}, {{{3, 4}}})->chain[0][0], (Vec2{1, 2}));
}

}  // namespace
}  // namespace tervyn::test
