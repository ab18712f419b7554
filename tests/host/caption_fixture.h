// Captions over a plain blue picture, whose text is easy to find again.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/package.h"
#include "tests/support/test_project.h"

namespace tervyn::test {

// Each letter is 0.602 of the font size wide, and each line one font size high.
inline constexpr const char* kMonoFont = "DejaVu Sans Mono";
// The engine's colours run from 0 to 1, while the `Rgba` values read from pictures run to 255.
inline constexpr QZColor kRedColor{1, 0, 0, 1};
inline constexpr QZColor kGreenColor{0, 1, 0, 1};

// An error code is negative and holds the site above the low 16 bits and the kind within them:
// site 4160 contributes 4160 * 65536 = 272629760 before the sign is turned.
constexpr int32_t invalidAtSite(int32_t site) {
    return -(site * 65536 + QZ_ERROR_INVALID);
}

// Members that are not named here start at zero. Opacity and scale are among those named because a
// zero would not mean "unchanged" for them.
inline CaptionParam captionParam(double start = 0, double end = 4) {
    return {.nStartTime = seconds(start),
            .nEndTime = seconds(end),
            .bStretch = 1,
            .fCenterX = 0.5f,
            .fCenterY = 0.5f,
            .fScale = 1,
            .fOpacity = 1};
}

// The text must fit into `szText` together with its closing zero.
inline CaptionItemParam itemParam(const char* text = "HHHH", int32_t fontSize = 50) {
    CaptionItemParam item{.nFontSize = fontSize, .fAlpha = 1, .nAlignment = QZ_ALIGN_CENTER, .clrText = {1, 1, 1, 1}};
    std::strcpy(item.szText, text);
    std::strcpy(item.szFontName, kMonoFont);
    return item;
}

// Tests change a caption by reading the whole block, altering a member and handing it back, so
// that the other settings survive.
inline CaptionParam paramOf(QZCaption* caption) {
    CaptionParam param{};
    EXPECT_OK(QZGetCaptionParam(caption, &param));
    return param;
}

inline CaptionItemParam paramOf(QZCaptionItem* item) {
    CaptionItemParam param{};
    EXPECT_OK(QZCaptionGetItemCaptionParam2(item, &param));
    return param;
}

// Everything that is not the blue picture.
inline Box inkOf(const Picture& picture) {
    // The threshold leaves out faint edge pixels that are nearly blue, but keeps anything half
    // transparent.
    return picture.boundsWhere([](Rgba color) { return distance(color, kBlue) > 24; });
}

// Each edge is compared by itself, in the order in which `Box` declares its four members. Use
// EXPECT_EQ where a box must be exact.
inline testing::Matcher<Box> IsBox(Box box, int tolerance = 1) {
    const auto near = [tolerance](int edge) {
        return testing::AllOf(testing::Ge(edge - tolerance), testing::Le(edge + tolerance));
    };
    return testing::FieldsAre(near(box.left), near(box.top), near(box.right), near(box.bottom));
}

inline testing::Matcher<QZSize> IsSize(float width, float height, float tolerance = 1.5f) {
    return testing::FieldsAre(testing::FloatNear(width, tolerance), testing::FloatNear(height, tolerance));
}

inline Box moved(Box box, int x, int y) {
    return {box.left + x, box.top + y, box.right + x, box.bottom + y};
}

struct Text {
    QZCaption* caption;
    QZCaptionItem* item;
};

class CaptionTest : public testing::Test {
protected:
    // The caption is not yet part of the project; `addText` does that.
    static Text makeText(CaptionItemParam item = itemParam(), const CaptionParam& param = captionParam()) {
        QZCaption* caption = QZCreateCaption(&param);
        return {caption, QZCreateCaptionItem(caption, &item)};
    }

    Text addText(const CaptionItemParam& item = itemParam(), const CaptionParam& param = captionParam()) {
        const Text text = makeText(item, param);
        EXPECT_OK(QZAddCaption(project, text.caption));
        return text;
    }

    // For the whole four seconds.
    QZCaption* addFile(const std::string& path, int32_t kind = QZ_TEMPLATE_STICKER) {
        QZCaption* caption = QZCreateCaptionFromConfigure(path.c_str(), kind);
        EXPECT_OK(QZUpdateCaptionTimeline(caption, 0, seconds(4)));
        EXPECT_OK(QZAddCaption(project, caption));
        return caption;
    }

    // Red and green above black and yellow, at (120, 70) to (200, 110).
    QZCaption* addSticker() { return addFile(stillFile(Picture::quadrants(80, 40).fill({0, 20, 40, 40}, kBlack))); }
    // 80 x 40 in the middle of 320 x 180: (320 - 80) / 2 = 120 and (180 - 40) / 2 = 70. Right and
    // bottom are exclusive.
    static constexpr Box kStickerBox{120, 70, 200, 110};

    Box ink(double time = 0.5) { return inkOf(project.snapshot(time)); }
    Rgba center(double time = 0.5) { return project.snapshot(time).atFraction(0.5, 0.5); }

    // The project must be declared before the background that is added to it. Members of derived
    // fixtures come later still, so they can already draw.
    TestProject project{320, 180};
    Placed background = project.add(kBlue, 0, 4);
};

}  // namespace tervyn::test
