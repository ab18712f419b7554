// How the text of a caption looks and where it lies.

#include <cmath>
#include <functional>
#include <string>

#include "tests/host/caption_fixture.h"

namespace tervyn::test {
namespace {

using CaptionText = CaptionTest;

// What the library logs, at its most detailed, while `draw` runs.
template <typename Draw>
std::string logOf(Draw&& draw) {
    // Logging is on only between here and the return, and it must go to standard output to be
    // captured. The message of an EXPECT that fails inside draw lands in the returned string as
    // well, though the test still fails.
    QZSetLogType(QZ_LOG_TO_STDOUT, nullptr);
    QZSetLogLevel(QZ_LOG_DEBUG);
    testing::internal::CaptureStdout();
    draw();
    std::string log = testing::internal::GetCapturedStdout();
    QZSetLogLevel(QZ_LOG_INFO);
    QZSetLogType(QZ_LOG_OFF, nullptr);
    return log;
}

TEST_F(CaptionText, IsCentredAtItsSizeAndShowsFromItsStartToItsEnd) {
    const Text text = addText(itemParam(), captionParam(1, 2));
    // There is no size until the first drawing has laid the text out, which is why the same
    // question is asked again below.
    EXPECT_THAT(QZGetCaptionSize(text.caption), IsSize(0, 0));
    EXPECT_TRUE(ink(0.9).empty());
    EXPECT_THAT(ink(1), IsBox({103, 70, 217, 107}, 2));
    EXPECT_THAT(QZGetCaptionSize(text.caption), IsSize(121, 50));
    // The end belongs to the span: the caption still shows at 2 s exactly and is gone at 2.1 s.
    EXPECT_FALSE(ink(2).empty());
    EXPECT_TRUE(ink(2.1).empty());

    ASSERT_OK(QZSetCaptionShow(text.caption, 0));
    EXPECT_TRUE(ink(1).empty());
}

TEST_F(CaptionText, AScaleOf0DrawsNothingButWhereACaptionThatDoesNotStretchHasNoSizeOfItsOwn) {
    struct Case {
        int32_t stretch;
        float scale;
        float width;
        bool drawn;
    };
    // A scale of 0 hides a caption that stretches, and also one that does not stretch but has a
    // size. Without stretching and without a size it counts as not set, and the caption is drawn.
    for (const Case& kind : {Case{1, 1, 0, true}, Case{1, 0, 0, false}, Case{0, 0, 0, true}, Case{0, 0, 0.5f, false}}) {
        CaptionParam param = captionParam();
        param.bStretch = kind.stretch;
        param.fScale = kind.scale;
        param.fWidth = kind.width;
        param.fHeight = kind.width / 2;
        const Text text = addText(itemParam(), param);
        EXPECT_EQ(!ink().empty(), kind.drawn)
            << "stretch " << kind.stretch << ", scale " << kind.scale << ", width " << kind.width;
        // The caption must go before the next case, or its ink would be taken for that of the next
        // one.
        ASSERT_OK(QZDeleteCaption(text.caption));
    }
}

TEST_F(CaptionText, IsUprightAndMovesScalesAndTurnsAboutItsCentre) {
    const Text text = addText(itemParam("T", 100));
    const Picture upright = project.snapshot();
    const Box box = inkOf(upright);
    // The bar of the T is at the top, so the upper left corner of its box is white while the lower
    // left one shows the background. A flipped picture would have it the other way round.
    EXPECT_THAT(upright.at(box.left + 4, box.top + 4), IsColor(kWhite));
    EXPECT_THAT(upright.at(box.left + 4, box.bottom - 4), IsColor(kBlue));

    ASSERT_OK(QZSetCaptionAngle(text.caption, 90));
    const Picture turned = project.snapshot();
    const Box turnedBox = inkOf(turned);
    // A positive angle turns anticlockwise about the centre (160, 90). A point (x, y) goes to (160
    // + y - 90, 90 - (x - 160)), which is (70 + y, 250 - x). The bar of the T ends up on the left,
    // so the lower left corner is white.
    EXPECT_THAT(turnedBox, IsBox({70 + box.top, 250 - box.right, 70 + box.bottom, 250 - box.left}));
    EXPECT_THAT(turned.at(turnedBox.left + 4, turnedBox.bottom - 4), IsColor(kWhite));

    ASSERT_OK(QZSetCaptionAngle(text.caption, 0));
    ASSERT_OK(QZSetCaptionScale(text.caption, 0.5f));
    ASSERT_OK(QZSetCaptionPosition(text.caption, {0.25f, 0.25f}));
    // Scaling by 0.5 about a centre that moves from (160, 90) to (80, 45) takes x to 80 + (x -
    // 160) / 2 = x / 2, and likewise y, so every edge is simply halved.
    EXPECT_THAT(ink(), IsBox({box.left / 2, box.top / 2, box.right / 2, box.bottom / 2}));
}

TEST_F(CaptionText, IsNotLaidOutAgainWhileItCannotBeSeenAndKeepsItsSize) {
    // This must match what the library logs when it lays a text out. The log is the only sign of
    // it here, since nothing of these captions reaches the picture.
    constexpr const char* kLayout = "CaptionRender::setTextParams";
    struct Case {
        const char* what;
        float centerX, scale, opacity;
    };
    for (const Case& unseen :
         {Case{"beside the frame", 3, 1, 1}, Case{"of no size", 0.5f, 0, 1}, Case{"clear", 0.5f, 1, 0}}) {
        CaptionParam param = captionParam();
        param.fCenterX = unseen.centerX;
        param.fScale = unseen.scale;
        param.fOpacity = unseen.opacity;
        const Text text = addText(itemParam("HH"), param);
        // The first drawing lays the text out even though it is unseen, because the size has to be
        // known.
        EXPECT_THAT(logOf([&] { EXPECT_TRUE(ink().empty()); }), testing::HasSubstr(kLayout)) << unseen.what;
        EXPECT_THAT(QZGetCaptionSize(text.caption), IsSize(61, 50)) << unseen.what;
        const std::string unchanged = logOf([&] { EXPECT_TRUE(ink(1).empty()); });
        // Finding the line of the frame drawing proves that the log was captured and a frame was
        // drawn. Without it, the missing layout line below would prove nothing.
        EXPECT_THAT(unchanged, testing::HasSubstr("RenderFrameList")) << unseen.what;
        EXPECT_THAT(unchanged, testing::Not(testing::HasSubstr(kLayout))) << unseen.what;

        // A new text must be laid out even while it is unseen, and the size grows from two
        // letters, 61, to four, 121.
        ASSERT_OK(QZUpdateCaptionItemText(text.item, "HHHH"));
        EXPECT_TRUE(ink().empty());
        EXPECT_THAT(QZGetCaptionSize(text.caption), IsSize(121, 50)) << unseen.what;
        ASSERT_OK(QZDeleteCaption(text.caption));
    }
}

TEST_F(CaptionText, IsDrawnBesideTheFrameWhereItsShadowReachesIntoIt) {
    CaptionParam param = captionParam();
    // The centre lies at 1.1 * 320 = 352 and the text is about 61 wide, so it begins just right of
    // the frame's edge at 320.
    param.fCenterX = 1.1f;
    const Text text = addText(itemParam("HH"), param);
    // The distance is a part of the font size, 2 * 50 = 100 pixels, and the angle of 180 points
    // left. The shadow is thus centred near 252, inside the frame.
    const CaptionItemShadow shadow{.color = {0, 0, 0, 1}, .fDistance = 2, .fAngle = 180};
    ASSERT_OK(QZSetCaptionItemShadow(text.item, &shadow));
    // Two times are drawn because the first one lays the text out and the second may reuse that.
    // The shadow must count in both when it is decided whether the caption can be seen.
    for (const double time : {0.5, 1.0}) {
        const Picture picture = project.snapshot(time);
        EXPECT_GT(picture.count(kBlack), 0) << time;
        EXPECT_EQ(picture.count(kWhite), 0) << time;
    }
}

// Each caption is first beside the frame, where it is laid out and left out, and then brought into it.
TEST_F(CaptionText, IsDrawnOnceKeyFramesOrAnotherItemBringItIntoTheFrame) {
    struct Case {
        const char* what;
        float centerX;
        bool seenAtFirst;
        std::function<void(const Text&)> bringIn;
    };
    const auto keyFrames = [](CaptionKeyFrame from, CaptionKeyFrame to) {
        // The key frames are captured by value, since the parameters are gone when the returned
        // function runs.
        return [=](const Text& text) {
            ASSERT_NE(QZCreateCaptionKeyFrameAniamtion(text.caption, &from), nullptr);
            ASSERT_NE(QZCreateCaptionKeyFrameAniamtion(text.caption, &to), nullptr);
        };
    };
    // The first case moves the centre from 3 * 320 = 960 to 160. In the second it stays at 640,
    // but at 12 times its size the text reaches about 366 pixels to the left, to 274. The third
    // gets its new item before the first drawing, so it is seen from the start.
    const Case cases[] = {
        {"moved", 3, false,
         keyFrames({.nTime = seconds(1), .rect = {900, 60, 1020, 120}, .fScale = 1},
                   {.nTime = seconds(2), .rect = {100, 60, 220, 120}, .fScale = 1})},
        {"grown", 2, false, keyFrames({.nTime = seconds(1), .fScale = 1}, {.nTime = seconds(2), .fScale = 12})},
        {"by a second item", -1, true, [](const Text& text) {
             CaptionItemParam second = itemParam("HH");
             second.fCenterX = 1.5f;
             second.fCenterY = 0.01f;
             ASSERT_NE(QZCreateCaptionItem(text.caption, &second), nullptr);
         }}};
    for (const Case& shown : cases) {
        CaptionParam param = captionParam();
        param.bStretch = 0;
        param.fCenterX = shown.centerX;
        const Text text = addText(itemParam("HH"), param);
        shown.bringIn(text);
        // At 0.5 s the first key frame, at 1 s, has not begun, so the captions with key frames are
        // still at their own place.
        EXPECT_EQ(ink(0.5).empty(), !shown.seenAtFirst) << shown.what;
        const Box box = ink(2);
        EXPECT_FALSE(box.empty()) << shown.what;
        // Drawing the same time again must give the same box, whatever state the first drawing
        // left behind.
        EXPECT_EQ(ink(2), box) << shown.what;
        ASSERT_OK(QZDeleteCaption(text.caption));
    }
}

TEST_F(CaptionText, KeepsAScaleThatIsSetBeforeItHasASize) {
    const Text text = addText();
    ASSERT_OK(QZSetCaptionScale(text.caption, 2));
    // The stored scale is still 1, as the text has no size yet. The first drawing applies the
    // scale of 2, which doubles the ink from 114 to about 228, and from then on the block reports
    // it.
    EXPECT_EQ(paramOf(text.caption).fScale, 1);
    EXPECT_NEAR(ink().width(), 228, 3);
    EXPECT_EQ(paramOf(text.caption).fScale, 2);
}

TEST_F(CaptionText, FollowsLaterChangesOfItsFontSize) {
    const Text text = addText();
    ink();
    // The font size is changed alone here and through a whole new block below. The ink, 114 wide
    // at size 50, follows in proportion: 228 at 100 and 57 at 25.
    ASSERT_OK(QZUpdateCaptionItemFontSize(text.item, 100));
    EXPECT_NEAR(ink().width(), 228, 3);
    const CaptionItemParam small = itemParam("HHHH", 25);
    ASSERT_OK(QZUpdateCaptionItemParam(text.item, &small));
    EXPECT_NEAR(ink().width(), 57, 3);
}

// A zero-width non-joiner keeps letters apart that would join, and asks for a visible virama in place of a conjunct.
TEST_F(CaptionText, KeepsItsZeroWidthNonJoiners) {
    const struct {
        const char* text;
        const char* font;
        float width;  // What HarfBuzz gives the same font at 48 pixels.
    } cases[] = {
        {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 \u06A9\u062A\u0627\u0628\u200C\u0647\u0627 "
         "\u0631\u0627 \u0628\u062E\u0648\u0627\u0646\u0645.",
         "Noto Naskh Arabic", 481.2f},
        {"\u0915\u094D\u200C\u0937", "Noto Sans Devanagari", 64.3f},
    };
    for (const auto& each : cases) {
        CaptionItemParam param = itemParam(each.text, 48);
        std::strcpy(param.szFontName, each.font);
        const Text text = addText(param);
        EXPECT_STREQ(paramOf(text.item).szText, each.text);
        // Drawing comes before the size is read, because the size would otherwise be 0 by 0.
        EXPECT_FALSE(ink().empty()) << each.text;
        EXPECT_NEAR(QZGetCaptionSize(text.caption).width, each.width, 1.5f) << each.text;
        // Hiding the caption keeps its ink out of the next round, as it is not deleted.
        ASSERT_OK(QZSetCaptionShow(text.caption, 0));
    }
}

TEST_F(CaptionText, TakesEachStyleOfItsBlock) {
    const Text text = addText(itemParam("HH\nH"));
    const Picture plain = project.snapshot();
    const Box box = inkOf(plain);
    // Every picture starts from a fresh block with a single change, so no style carries over to
    // the next check. The last check passes no change and has to give the plain picture again.
    const auto with = [&](auto change) {
        CaptionItemParam param = itemParam("HH\nH");
        change(param);
        EXPECT_OK(QZUpdateCaptionItemParam(text.item, &param));
        return project.snapshot();
    };
    // Painting the upper half blue removes the first of the two lines, which meet at y = 90, and
    // leaves only the ink of the second. The picture is taken by value because fill alters it.
    const auto lastLine = [](Picture picture) { return inkOf(picture.fill({0, 0, 320, 90}, kBlue)); };

    EXPECT_GT(with([](auto& p) { p.bBold = 1; }).count(kWhite), plain.count(kWhite) * 1.1);
    EXPECT_GT(inkOf(with([](auto& p) { p.bItalic = 1; })).width(), box.width() + 3);
    EXPECT_GT(inkOf(with([](auto& p) { p.bUnderline = 1; })).bottom, box.bottom + 2);
    // Spacing adds 0.4 * 50 = 20 pixels per letter and line. The ink of two letters or two lines
    // grows by just one such gap, since what follows the last one has no ink.
    EXPECT_NEAR(inkOf(with([](auto& p) { p.fWordSpacing = 0.4f; })).width(), box.width() + 20, 1);
    EXPECT_NEAR(inkOf(with([](auto& p) { p.fLineSpacing = 0.4f; })).height(), box.height() + 20, 1);
    EXPECT_NEAR(lastLine(with([](auto& p) { p.nAlignment = QZ_ALIGN_LEFT; })).left, box.left, 1);
    EXPECT_NEAR(lastLine(with([](auto& p) { p.nAlignment = QZ_ALIGN_RIGHT; })).right, box.right, 1);
    EXPECT_EQ(with([](auto& p) { p.clrText = kRedColor; }).count(kRed), plain.count(kWhite));
    // Half of white over the blue background gives 127 in red and green, while blue stays at 255.
    EXPECT_GT(with([](auto& p) { p.fAlpha = 0.5f; }).count({127, 127, 255}), plain.count(kWhite) * 0.9);
    EXPECT_GT(with([](auto& p) { p.clrBackground = kGreenColor; }).count(kGreen), 3000);
    with([](auto& p) { p.bVertical = 1; });
    // Two letters and one letter side by side measure 61 by 100, and vertical text swaps that.
    EXPECT_THAT(QZGetCaptionSize(text.caption), IsSize(100, 61));
    EXPECT_EQ(distance(with([](auto&) {}), plain), 0);
}

TEST_F(CaptionText, HasAStrokeAShadowAndABackgroundThatFadeWithIt) {
    const Text text = addText();
    const Box plain = ink();
    const CaptionItemStroke stroke{.fWidth = 0.4f, .color = kRedColor};
    const CaptionItemShadow shadow{.color = {0, 0, 0, 1}, .fDistance = 0.2f, .fAngle = 90};
    ASSERT_OK(QZSetCaptionItemStroke(text.item, &stroke));
    ASSERT_OK(QZSetCaptionItemShadow(text.item, &shadow));
    Picture picture = project.snapshot();
    EXPECT_THAT(picture.boundsOf(kRed), IsBox({plain.left - 3, plain.top - 3, plain.right + 3, plain.bottom + 3}, 2));
    // An angle of 90 points down, so a distance of 0.2 * 50 = 10 pixels shows below the text.
    EXPECT_GE(picture.boundsOf(kBlack).bottom, plain.bottom + 8);

    const CaptionItemBackground box{.color = kGreenColor, .fAdditionalWidth = 0.4f, .fAdditionalHeight = 0.2f};
    ASSERT_OK(QZSetCaptionItemBackground(text.item, 1, &box));
    // The box adds its parts of the font size on both sides: 121 + 2 * 0.4 * 50 = 161 wide and 50
    // + 2 * 0.2 * 50 = 70 high, centred in the frame.
    EXPECT_THAT(project.snapshot().boundsOf(kGreen), IsBox({80, 55, 240, 125}, 2));
    EXPECT_THAT(QZGetCaptionSize(text.caption), IsSize(161, 70));

    // Here 0 means invisible and 1 opaque. Stroke, shadow and background must vanish together with
    // the letters.
    ASSERT_OK(QZSetCaptionTransparency(text.caption, 0));
    EXPECT_TRUE(ink().empty());
    ASSERT_OK(QZSetCaptionTransparency(text.caption, 1));
    // Switching the background off needs no block, so null is accepted. The picture must then
    // equal the one from before the box.
    ASSERT_OK(QZSetCaptionItemBackground(text.item, 0, nullptr));
    EXPECT_EQ(distance(project.snapshot(), picture), 0);
}

TEST_F(CaptionText, StylesAndHighlightsRangesInEachUnitUntilTheTextChanges) {
    const Text text = addText(itemParam("ÄHHH"));
    struct Case {
        int32_t unit, start, end;
        int firstLetter, lastLetter;
    };
    // A range of the code page takes the letters that it reaches into.
    for (const Case& range : {Case{QZ_RANGE_UTF16, 1, 3, 1, 2}, Case{QZ_RANGE_UTF8, 2, 3, 1, 1},
                              Case{QZ_RANGE_CODE_PAGE, 0, 2, 0, 0}, Case{QZ_RANGE_CODE_PAGE, 0, 1, 0, 0},
                              Case{QZ_RANGE_CODE_PAGE, 1, 3, 0, 1}, Case{QZ_RANGE_CODE_PAGE, 3, 99, 2, 3}}) {
        const CaptionTextStyle style{
            .nRangeUnit = range.unit, .nStart = range.start, .nEnd = range.end, .color = kRedColor};
        const CaptionTextSelect selection{range.unit, range.start, range.end, kGreenColor};
        ASSERT_OK(QZSetCaptionItemTextStyle(text.item, &style, 1));
        ASSERT_OK(QZSetCaptionItemSelectText(text.item, &selection, 1));
        const Picture picture = project.snapshot();
        // The text is about 120 wide and starts at x = 100, which gives each letter a cell of 30
        // by 50. The selection fills whole cells, while the red letters stay some 3 pixels inside
        // them.
        const Box cells{100 + 30 * range.firstLetter, 65, 130 + 30 * range.lastLetter, 115};
        EXPECT_THAT(picture.boundsOf(kGreen), IsBox(cells, 2));
        EXPECT_NEAR(picture.boundsOf(kRed).left, cells.left + 3, 3);
        EXPECT_NEAR(picture.boundsOf(kRed).right, cells.right - 3, 3);
    }

    // Setting the same text again keeps the ranges. A different text drops both the styles and the
    // selection.
    ASSERT_OK(QZUpdateCaptionItemText(text.item, "ÄHHH"));
    EXPECT_GT(project.snapshot().count(kRed), 0);
    ASSERT_OK(QZUpdateCaptionItemText(text.item, "HHHHH"));
    EXPECT_EQ(project.snapshot().count(kRed) + project.snapshot().count(kGreen), 0);
}

TEST_F(CaptionText, GivesARangeItsOwnSizeStrokeAndEffect) {
    const Text text = addText(itemParam("HHH", 30));
    std::array<CaptionTextStyle, 2> styles{};
    // 43.1 per cent of 0.58 of the frame's width are 80 pixels.
    styles[0] = {.nEnd = 1, .color = kRedColor, .fFontSize = 43.1f, .fStrokeWidth = 0.3f, .strokeColor = kGreenColor};
    styles[1] = {.nStart = 2, .nEnd = 3, .color = kRedColor};
    std::strcpy(styles[1].szEffectConfig,
                writePackage(R"({"normal": {"color": [{"color": [255, 255, 0, 255], "factor": 1}]}})").c_str());
    ASSERT_OK(QZSetCaptionItemTextStyle(text.item, styles.data(), 2));
    const Picture picture = project.snapshot();
    // At 80 pixels an H is about 58 high, against 37 at 50. The stroke lies around it, so the
    // green is higher still.
    EXPECT_NEAR(picture.boundsOf(kRed).height(), 58, 2);
    EXPECT_GT(picture.boundsOf(kGreen).height(), 60);
    // The third letter is yellow although its style says red: the effect replaces the colour. It
    // stands to the right of the white letter.
    EXPECT_GT(picture.boundsOf(kYellow).left, picture.boundsOf(kWhite).right);
}

TEST_F(CaptionText, DrawsATextEffectInPlaceOfItsColour) {
    const Text text = addText(itemParam("H", 120));
    const std::string effect = writePackage(R"({
        "normal": {"gradient": 1, "color": [{"color": [255, 0, 0, 255], "factor": 0.4},
                                            {"color": [255, 255, 0, 255], "factor": 0.6}]},
        "stroke": [{"width": 0.3, "color": [{"color": [0, 255, 0, 255], "factor": 1}]}],
        "shadows": [{"color": [0, 0, 0, 255], "distance": 0.2, "angle": 0}],
        "shadow": {"color": [255, 255, 255, 255], "distance": 0.2, "angle": 180}})");
    ASSERT_OK(QZSetCaptionItemEffectConfigure(text.item, effect.c_str()));
    const Picture picture = project.snapshot();
    // White is the text's own colour and also that of the single shadow. Its absence shows that
    // the effect replaces the one, and that the list of shadows displaces the other.
    EXPECT_EQ(picture.count(kWhite), 0);
    EXPECT_GT(picture.count(kRed), 100);
    EXPECT_LT(picture.boundsOf(kRed).bottom, picture.boundsOf(kYellow).top);
    EXPECT_LT(picture.boundsOf(kGreen).left, picture.boundsOf(kRed).left);
    EXPECT_GT(picture.boundsOf(kBlack).right, picture.boundsOf(kGreen).right);

    Picture(8, 8, kGreen).save(scratchPath("fill/green.png"));
    // The picture is named relative to the folder of the JSON file, not to the working directory.
    const std::string texture =
        scratchFile("fill/a.json", R"({"normal": {"texture": {"path": "green.png", "scaleVector": [1, 1]}}})");
    ASSERT_OK(QZSetCaptionItemEffectConfigure(text.item, texture.c_str()));
    EXPECT_GT(project.snapshot().count(kGreen), 1000);
    // A null path takes the effect away, and the white of the item comes back.
    ASSERT_OK(QZSetCaptionItemEffectConfigure(text.item, nullptr));
    EXPECT_GT(project.snapshot().count(kWhite), 1000);
}

TEST_F(CaptionText, WrapsAndKeepsTheEdgeThatItIsAlignedTo) {
    CaptionItemParam item = itemParam("HH HH HH", 30);
    item.nAlignment = QZ_ALIGN_LEFT;
    const Text text = addText(item);
    const Box oneLine = ink();
    // The wrap width is 0.3 * 320 = 96. Two words with their space take about 5 * 18 = 90 and fit,
    // but three would take 144, so there are two lines of 30.
    ASSERT_OK(QZSetCaptionWordWarpSize(text.caption, 0.3f, QZ_ALIGN_LEFT));
    const Box wrapped = ink();
    EXPECT_THAT(QZGetCaptionSize(text.caption), IsSize(96, 60));
    // Centring the narrower text anew would move its left edge by about 24 pixels. The edge has to
    // stay, and drawing again must not shift it once more.
    EXPECT_NEAR(wrapped.left, oneLine.left, 1);
    EXPECT_EQ(ink(), wrapped);
}

TEST_F(CaptionText, IsAsWideAsItsLinesWhenAGlyphIsWiderThanItsWrapWidth) {
    // These are 1.6 and 3.2 pixels, less than a single letter at size 64, so the reported width
    // has to follow the glyphs and not the wrap width.
    for (const auto& [text, wrap] : {std::pair{"ffi", 0.005f}, std::pair{"WWW", 0.01f}}) {
        const Text caption = addText(itemParam(text, 64));
        ASSERT_OK(QZSetCaptionWordWarpSize(caption.caption, wrap, QZ_ALIGN_CENTER));
        const Box drawn = ink();
        EXPECT_GE(QZGetCaptionSize(caption.caption).width, static_cast<float>(drawn.width() - 2)) << text;
        EXPECT_GT(drawn.width(), 20) << text;
        ASSERT_OK(QZDeleteCaption(caption.caption));
    }
}

TEST_F(CaptionText, StaysInsideItsBox) {
    CaptionParam param = captionParam();
    param.bStretch = 0;
    CaptionItemParam item = itemParam("HHHH", 20);
    item.fWidth = 0.5f;
    item.fHeight = 0.25f;
    const Text text = addText(item, param);
    ink();
    EXPECT_THAT(QZGetCaptionSize(text.caption), IsSize(49, 20));
    // The box is 160 by 45 pixels. A size of 300 is shrunk until the line fits its height, to
    // about 45, which makes the text about 108 wide and its ink somewhat less.
    ASSERT_OK(QZUpdateCaptionItemFontSize(text.item, 300));
    EXPECT_THAT(ink(), IsBox({108, 72, 212, 106}, 4));

    // In a caption with a size, the box is a part of that.
    ASSERT_OK(QZSetCaptionSize(text.caption, {1, 1}));
    item.fCenterX = 0.75f;
    item.fCenterY = 0.25f;
    item.nAlignment = QZ_ALIGN_RIGHT;
    // The block still holds the font size of 20, which replaces the 300. Its box is centred at
    // (240, 45) and 160 wide, so it ends at the frame's right edge, where the aligned text ends
    // too.
    ASSERT_OK(QZUpdateCaptionItemParam(text.item, &item));
    EXPECT_THAT(ink(), IsBox({273, 37, 319, 52}, 2));
}

TEST_F(CaptionText, FollowsItsKeyFramesWhateverWasDrawnBefore) {
    const Text text = addText(itemParam("H"));
    const Box resting = ink();
    // The rectangles are centred at x = 60 and x = 260. The text, resting at 160, is therefore 100
    // to the left at 1 s and back at its place halfway, at 2 s.
    const CaptionKeyFrame first{.nTime = seconds(1), .rect = {0, 0, 120, 180}, .fScale = 1};
    // In a key frame a transparency of 100 means invisible, the reverse of
    // QZSetCaptionTransparency, where 0 hides the caption.
    const CaptionKeyFrame last{.nTime = seconds(3), .rect = {200, 0, 320, 180}, .fTransparency = 100, .fScale = 1};
    ASSERT_TRUE(QZCreateCaptionKeyFrameAniamtion(text.caption, &first));
    QZCaptionKeyFrame* key = QZCreateCaptionKeyFrameAniamtion(text.caption, &last);

    // The times are drawn out of order on purpose, so that a state kept from the last drawing
    // would show. After the last key frame its values hold, and before the first one the caption
    // is at rest.
    EXPECT_TRUE(ink(3.5).empty());
    EXPECT_THAT(ink(1), IsBox(moved(resting, -100, 0)));
    EXPECT_THAT(project.snapshot(2).boundsOf({127, 127, 255}), IsBox(resting));
    EXPECT_EQ(ink(0.5), resting);

    // Only the scale differs from the first key frame, so halfway between 1 and 3 the text has
    // twice its height.
    const CaptionKeyFrame large{.nTime = seconds(3), .rect = first.rect, .fScale = 3};
    ASSERT_OK(QZUpdateCaptionKeyFrameAniamtionParam(text.caption, key, &large));
    EXPECT_NEAR(ink(2).height(), resting.height() * 2, 2);
    ASSERT_OK(QZDeleteCaptionKeyFrameAniamtion(text.caption, key));
    // The key frame's handle is stale after its deletion, and using it again is an error and not a
    // crash.
    EXPECT_EQ(QZDeleteCaptionKeyFrameAniamtion(text.caption, key), invalidAtSite(3231));
    EXPECT_EQ(QZClearCaptionKeyFrameAniamtion(text.caption), 0);
    EXPECT_EQ(ink(2), resting);
}

TEST_F(CaptionText, SurvivesAbsurdNumbers) {
    const Text text = addText();
    const Picture plain = project.snapshot();
    // For these values the test asks only that the calls succeed and that drawing returns. What is
    // drawn is not compared, as the results of the snapshots are dropped.
    for (const float number : {NAN, INFINITY, -1e30f, 1e30f, 0.0f}) {
        for (const int32_t stretch : {0, 1}) {
            CaptionParam param = captionParam();
            param.bStretch = stretch;
            param.fDesignWidth = param.fDesignHeight = number;
            CaptionItemParam item = itemParam();
            item.fWidth = item.fHeight = item.fLineSpacing = number;
            ASSERT_OK(QZUpdateCaptionParam(text.caption, &param));
            ASSERT_OK(QZUpdateCaptionItemParam(text.item, &item));
            project.snapshot();
            ASSERT_OK(QZUpdateCaptionItemFontSize(text.item, number));
            ASSERT_OK(QZSetCaptionWordWarpSize(text.caption, number, QZ_ALIGN_LEFT));
            project.snapshot();
            ASSERT_OK(QZSetCaptionScale(text.caption, number));
            project.snapshot();
            // The wrap width is cleared so that the next round starts without the absurd one.
            ASSERT_OK(QZSetCaptionWordWarpSize(text.caption, 0, 0));
        }
    }
    ASSERT_OK(QZDeleteCaption(text.caption));
    // A new caption must look just like the first did, which shows that none of the numbers has
    // left a trace in the project.
    addText();
    EXPECT_EQ(distance(project.snapshot(), plain), 0);
}

}  // namespace
}  // namespace tervyn::test
