/*
 * Checks what the renderer keeps between calls: labels by id, GL programs, and textures of images
 * and filled paths. The tests fill one of these stores through the fixture's renderer_, then
 * change ids, files or GL objects and check what is reused, made anew or refused. Pictures are
 * compared where a pointer or a count would not show the result.
 */
#include "tests/support/files.h"
#include "tests/support/render_log.h"
#include "tests/text/label_fixture.h"

namespace tervyn::test {
namespace {

using LabelRenderer = LabelDrawing;

// A plain TEST, since the fixture would provide the GL context whose absence is checked here.
TEST(LabelRendererWithoutGl, IsNotMade) {
    const RenderLogCapture log;
    EXPECT_FALSE(SDFRendererImpl::create(10, 10));
    EXPECT_TRUE(log.contains("Need EGL context"));
}

TEST_F(LabelRenderer, KeepsTheEightyLabelsUsedLast) {
    EXPECT_EQ(renderer_->getLabel(5), nullptr);
    const auto create = [&](int32_t id) { EXPECT_TRUE(renderer_->createLabel(id, {.name = kMonoFont}, "kept")); };
    for (int32_t id = 0; id < 80; ++id) create(id);
    const AutoPtr oldest(renderer_->getLabel(1));
    oldest->setBackground(true, nullptr);
    draw(*oldest);
    // Creating a label under a known id counts as a use. After 2 to 79 and then 0, label 1 is the
    // one used longest ago, so the new id 80, the eighty-first, pushes it out.
    for (int32_t id = 2; id < 80; ++id) create(id);
    create(0);
    create(80);
    // The pool may still hold references, so it is emptied before they are counted. Then the
    // test's own pointer is the last one.
    renderer_->getReleasePool()->clear();

    EXPECT_EQ(oldest->referenceCount(), 1);
    EXPECT_TRUE(oldest->getChildren().empty());
    EXPECT_EQ(renderer_->getLabel(0)->getString(), "kept");
    EXPECT_EQ(renderer_->getLabel(1)->getString(), "");
}

TEST_F(LabelRenderer, DrawsTheSameAfterReleasingItsGlObjects) {
    const auto label = makeLabel("L\U0001F600", 60);
    label->setBackground(true, nullptr);
    const Picture before = draw(*label);
    renderer_->releaseGLResources();
    EXPECT_EQ(distance(draw(*label), before), 0);
    EXPECT_EQ(renderer_->getProgram(static_cast<ProgramKind>(7)), nullptr);
    EXPECT_EQ(renderer_->getQuadProgram(QuadProgramKind::None, 0), nullptr);
}

TEST_F(LabelRenderer, DecodesAnImageOnceForEachSizeAndAgainOnceItChanges) {
    const std::string path = Picture::quadrants(100, 50).save(scratchPath("image.png"));
    const Texture2D* small = renderer_->getImageTexture(path, 40);
    const Texture2D* whole = renderer_->getImageTexture(path, 256);
    ASSERT_TRUE(small && whole);
    EXPECT_EQ(std::pair(small->getWidth(), small->getHeight()), std::pair(40, 20));
    EXPECT_EQ(whole->getWidth(), 100);
    EXPECT_EQ(renderer_->getImageTexture(path, 40), small);
    // A limit at or above the picture's own size does not enlarge it, so 256, 300 and no limit
    // share one texture.
    EXPECT_EQ(renderer_->getImageTexture(path, 300), whole);
    EXPECT_EQ(renderer_->getImageTexture(path), whole);
    EXPECT_EQ(renderer_->getImageTexture(path, 0), nullptr);

    Picture::quadrants(60, 20).save(path);
    const Texture2D* rewritten = renderer_->getImageTexture(path);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(std::pair(rewritten->getWidth(), rewritten->getHeight()), std::pair(60, 20));
    scratchFile("image.png", "no longer a picture");
    EXPECT_EQ(renderer_->getImageTexture(path), nullptr);

    const std::string late = scratchFile("late.png", "junk");
    EXPECT_EQ(renderer_->getImageTexture(late), nullptr);
    Picture::quadrants(8, 8).save(late);
    EXPECT_NE(renderer_->getImageTexture(late), nullptr);
}

TEST_F(LabelRenderer, ImageTexturesArePremultipliedOnce) {
    const std::string grey = scratchPath("grey.png");
    runCommand("ffmpeg -v error -f lavfi -i color=gray:4x4 -frames:v 1 -pix_fmt gray " + grey);
    // In the first picture 200 exceeds the alpha of 128, so it cannot be premultiplied yet: 200 *
    // 128 / 255 = 100. In the second no channel exceeds the alpha, and the values must stay as
    // they are.
    const std::pair<std::string, Rgba> cases[] = {
        {Picture(4, 7, {200, 100, 0, 128}).save(scratchPath("straight.png")), {100, 50, 0, 128}},
        {Picture(4, 4, {100, 50, 0, 128}).save(scratchPath("premultiplied.png")), {100, 50, 0, 128}},
        {grey, kGrey},
    };
    for (const auto& [path, expected] : cases) {
        const Picture picture = capture(4, 7, [&](const Mat4&) {
            ShaderProgram& program = *renderer_->getProgram(ProgramKind::AlphaTexture);
            // Without blending, the texture's own values reach the target unchanged.
            program.setBlendFunc(kBlendDisabled);
            program.processInput(renderer_->getImageTexture(path));
        });
        EXPECT_THAT(picture.pixels, testing::Each(IsColor(expected))) << path;
    }
}

TEST_F(LabelRenderer, FilledPathsKeepTheirSizeAndShareTextures) {
    for (const Box box : {Box{10, 10, 1510, 60}, {10, 10, 20, 40}, {10, 10, 1010, 13}}) {
        const Rect rect = Rect::fromEdges(box.left, box.top, box.right, box.bottom);
        const auto node = DrawNode::create(nullptr);
        node->addFilledPath(Path().addRect(rect), {0, 0, 1, 1});
        EXPECT_THAT(inkOf(draw(*node, 1600, 80)), IsNear(box));
        // The two paths are separate objects, so the texture is found by the path's content.
        EXPECT_EQ(renderer_->getPathTexture(Path().addRect(rect)), renderer_->getPathTexture(Path().addRect(rect)));
    }
    EXPECT_FALSE(renderer_->getPathTexture(Path()));
}

}  // namespace
}  // namespace tervyn::test
