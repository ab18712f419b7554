/*
 * Builds labels and turns drawn nodes into pictures for the text tests. Labels are made without a
 * renderer, and draw hands over the fixture's own when it visits the node, painting into a texture
 * whose pixels are then read back.
 */
#include "tests/text/label_fixture.h"

namespace tervyn::test {

AutoPtr<LabelSkia> makeLabel(const std::string& text, float size, const std::string& font) {
    AutoPtr<LabelSkia> label = LabelSkia::create(nullptr);
    label->setString(text);
    label->setFont({.name = font, .size = size});
    return label;
}

// The range includes start but not end, counted in bytes. The label needs its text first, and a
// refused range fails the test.
AutoPtr<LabelTextStyle> styleRange(LabelSkia& label, size_t start, size_t end, Color4B color) {
    AutoPtr<LabelTextStyle> style = label.createTextStyle();
    style->setFont(label.fontDesc());
    style->setColor(color);
    EXPECT_TRUE(label.addTextStyleRange({style, start, end}));
    return style;
}

std::u32string lettersOf(LabelSkia& label) {
    // The letters are counted only after the size was asked for, which brings the layout up to
    // date.
    label.getContentSize();
    std::u32string letters;
    for (int32_t i = 0; i < label.getLetterCount(); ++i) letters.push_back(label.charCodeAt(i));
    return letters;
}

Box inkOf(const Picture& picture) {
    // Ink is what is at least half opaque, whatever its colour, so faint edges and blur do not
    // widen the box.
    return picture.boundsWhere([](Rgba pixel) { return pixel.a >= 128; });
}

testing::Matcher<Box> IsNear(Box expected, int tolerance) {
    using testing::AllOf;
    using testing::Field;
    // Both limits are included: 10 with a tolerance of 1 accepts 9 to 11.
    const auto near = [&](int value) { return AllOf(testing::Ge(value - tolerance), testing::Le(value + tolerance)); };
    return AllOf(Field("left", &Box::left, near(expected.left)), Field("top", &Box::top, near(expected.top)),
                 Field("right", &Box::right, near(expected.right)),
                 Field("bottom", &Box::bottom, near(expected.bottom)));
}

Picture LabelDrawing::capture(int width, int height, const std::function<void(const Mat4&)>& paint) {
    Texture2D target(width, height);
    // The texture has to be the drawing target before the clear, or the clear would go elsewhere.
    // Clearing to zero alpha makes untouched pixels count as empty.
    EXPECT_TRUE(target.focusFrameBuffer());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_->setViewSize(width, height);
    paint(Mat4::orthographic(static_cast<float>(width), static_cast<float>(height)));
    Picture picture(width, height);
    EXPECT_TRUE(target.readPixels(picture.pixels.data(), target.byteSize()));
    return picture;
}

Picture LabelDrawing::draw(Node& node, int width, int height, uint32_t flags) {
    return capture(width, height, [&](const Mat4& projection) { node.visit(renderer_.get(), projection, flags); });
}

}  // namespace tervyn::test
