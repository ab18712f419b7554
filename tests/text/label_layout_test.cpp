#include "tests/support/render_log.h"
#include "tests/text/label_fixture.h"
#include "text/label/label_letter.h"

namespace tervyn::test {
namespace {

constexpr float kAdvance = 60.205f;

std::pair<float, float> sizeOf(const LabelSkia& label) {
    return {label.getContentSize().width, label.getContentSize().height};
}

// The size has no effect until the box mode changes too, as the case "an ignored box" shows. A
// side of 0 sets no limit: (310, 0) wraps at 310 and lets the height follow.
void setBox(LabelSkia& label, float width, float height) {
    label.setBoxMode(BoxMode::Bounded);
    label.setLayoutSize(width, height);
}

Vec2 centreOf(LabelSkia& label, int32_t letter) {
    return label.getLetter(letter)->getBoundingBox().center();
}

// Sizes come out in whole pixels: four cells are 240.82, so 241. Spacing is in ems: 0.1 adds 10 to
// each of four letters for 281, and 0.5 adds 50 to each of two lines for 300. The background adds
// 30 to width and height alike.
TEST(LabelLayout, MeasuresAdvancesAndLineHeights) {
    // In 310, five cells (301) fit, so "HHH" wraps. In 130 two cells fit, so "H HHHHH" becomes H,
    // HH, HH, H. "HH" is really 120.41 wide but must stay on one line in a box of 120, or a label
    // given its own reported size would wrap.
    const struct {
        const char* what;
        const char* text;
        std::function<void(LabelSkia&)> change;
        std::pair<float, float> size;
        int32_t lines;
    } cases[] = {
        {"plain", "HHHH", [](LabelSkia&) {}, {241, 100}, 1},
        {"nothing", "", [](LabelSkia&) {}, {0, 0}, 0},
        {"blanks", "   ", [](LabelSkia&) {}, {50, 100}, 1},
        {"trailing blanks", "HH  \r\nH\n", [](LabelSkia&) {}, {120, 300}, 3},
        {"a fallback font", "H中", [](LabelSkia&) {}, {160, 100}, 1},
        {"letter spacing", "HHHH", [](LabelSkia& label) { label.setLetterSpacing(0.1f); }, {281, 100}, 1},
        {"line spacing", "H\nH", [](LabelSkia& label) { label.setLineSpacing(0.5f); }, {60, 300}, 2},
        {"underline", "H", [](LabelSkia& label) { label.enableUnderline(); }, {60, 130}, 1},
        {"vertical",
         "HHHH\nH",
         [](LabelSkia& label) { label.setTextDirection(TextDirection::Vertical); },
         {200, 241},
         2},
        {"wrapped at blanks", "HH HH HHH", [](LabelSkia& label) { setBox(label, 310, 0); }, {310, 200}, 2},
        {"a long word", "H HHHHH", [](LabelSkia& label) { setBox(label, 130, 0); }, {130, 400}, 4},
        {"its own measure", "HH", [](LabelSkia& label) { setBox(label, 120, 0); }, {120, 100}, 1},
        {"only a height", "HHHH", [](LabelSkia& label) { setBox(label, 0, 10); }, {241, 100}, 1},
        {"an ignored box", "HHHH", [](LabelSkia& label) { label.setLayoutSize(50, 50); }, {241, 100}, 1},
        {"only the line length",
         "HHHH",
         [](LabelSkia& label) {
             label.setBoxMode(BoxMode::LineLength);
             label.setLayoutSize(130, 50);
         },
         {130, 200},
         2},
        {"a background", "HH", [](LabelSkia& label) { label.setBackground(true, nullptr); }, {150, 130}, 1},
    };
    for (const auto& each : cases) {
        const auto label = makeLabel(each.text, 100);
        each.change(*label);
        EXPECT_EQ(sizeOf(*label), each.size) << each.what;
        EXPECT_EQ(label->getLineCount(), each.lines) << each.what;
    }
}

// A range that starts inside a cluster changes neither its glyphs nor its line, which both follow its first character.
TEST(LabelLayout, AClusterTakesTheStyleOfItsFirstCharacterForItsLineToo) {
    // In the first case the acute is bytes 1 to 3 and e began its cluster at 0, so the range has
    // no effect. The virama at 3 to 6 likewise lies inside a conjunct that starts at 0. In the
    // last case cluster and range both start at byte 1, so the cluster grows.
    const struct {
        const char* what;
        const char* font;
        std::string text;
        size_t start, end;  // Bytes of the larger range.
        bool grows;
    } cases[] = {
        {"a combining acute", kSansFont, "e\u0301x", 1, 3, false},
        {"a virama", "Noto Sans Devanagari", "\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F", 3, 6, false},
        {"the acute's whole cluster", kSansFont, "ae\u0301", 1, 4, true},
    };
    for (const auto& each : cases) {
        const auto plain = makeLabel(each.text, 96, each.font);
        const auto ranged = makeLabel(each.text, 96, each.font);
        styleRange(*ranged, each.start, each.end, kRedInk)->setFont({.name = each.font, .size = 144});
        EXPECT_EQ(ranged->getContentSize().height > plain->getContentSize().height, each.grows) << each.what;
        EXPECT_EQ(ranged->getContentSize().width > plain->getContentSize().width, each.grows) << each.what;
    }
}

// Text that cannot be cut to the limit is as wide as its longest line, so that whatever is placed by the size covers
// it.
TEST(LabelLayout, ALimitNarrowerThanAGlyphGivesTheWidthOfTheLongestLine) {
    // Even one glyph is wider than the limit of 1. "WWW" is cut into three lines of one W, while
    // the ligature draws three letters with one glyph and stays on one line.
    const struct {
        const char* what;
        const char* text;
        const char* longestLine;
        TextDirection direction;
    } cases[] = {
        {"a ligature", "ffi", "ffi", TextDirection::Horizontal},
        {"wide letters", "WWW", "W", TextDirection::Horizontal},
        {"a ligature standing", "ffi", "ffi", TextDirection::Vertical},
    };
    for (const auto& each : cases) {
        const bool vertical = each.direction == TextDirection::Vertical;
        const auto limited = makeLabel(each.text, 64, kSansFont);
        const auto line = makeLabel(each.longestLine, 64, kSansFont);
        for (LabelSkia* label : {limited.get(), line.get()}) label->setTextDirection(each.direction);
        vertical ? setBox(*limited, 0, 1) : setBox(*limited, 1, 0);
        const Size size = limited->getContentSize();
        const Size expected = line->getContentSize();
        EXPECT_GT(vertical ? expected.height : expected.width, 20) << each.what;
        EXPECT_EQ(vertical ? size.height : size.width, vertical ? expected.height : expected.width) << each.what;
        EXPECT_EQ(limited->getLineCount(), std::string(each.text) == each.longestLine ? 1 : 3) << each.what;
    }
}

// A glyph wider than the limit takes its line whole, and the blanks after it end that line as at any break, so that
// the next line starts with the next word rather than being a blank one of its own.
TEST(LabelLayout, AGlyphWiderThanTheLimitLeavesNoEmptyLineAfterIt) {
    // "ffi ab" becomes ffi, a and b. One blank, two blanks or a line break must all give these
    // three lines; a blank carried over to the next line would make a fourth.
    const struct {
        const char* text;
        const char* font;
        int lines;
    } cases[] = {
        {"ffi ab", "Noto Sans", 3},
        {"ffi\nab", "Noto Sans", 3},
        {"ffi  ab", "Noto Sans", 3},
        {"a\u0644\u0627 b", kSansFont, 3},  // lam-alef
    };
    for (const auto& each : cases) {
        const auto label = makeLabel(each.text, 48, each.font);
        setBox(*label, 1, 0);
        const float lineHeight = makeLabel("a", 48, each.font)->getContentSize().height;
        EXPECT_EQ(label->getLineCount(), each.lines) << each.text;
        EXPECT_EQ(label->getContentSize().height, each.lines * lineHeight) << each.text;
    }
}

// Blanks, the tab and the line break give no letter, and the acute and the skin tone join the
// character before them. The digits follow the Hebrew in the text, so they lie to its left under
// either base direction, and only "ab" changes sides.
TEST(LabelLayout, LettersAreClustersWithInkInVisualOrder) {
    EXPECT_EQ(lettersOf(*makeLabel("a e\u0301\t中\n\U0001F44D\U0001F3FD", 20)), U"ae中\U0001F44D");
    const auto mixed = makeLabel("ab \u05D0\u05D1 12", 20, kSansFont);
    EXPECT_EQ(lettersOf(*mixed), U"ab12\u05D1\u05D0");
    mixed->setTextDirection(TextDirection::HorizontalRightToLeft);
    EXPECT_EQ(lettersOf(*mixed), U"12\u05D1\u05D0ab");
    EXPECT_EQ(mixed->charCodeAt(-1), 0u);
    EXPECT_EQ(mixed->letterAt(6), nullptr);
}

TEST(LabelLayout, AlignsAlongAndAcrossTheLines) {
    const auto label = makeLabel("H\nHHH", 100);
    const Vec2 start = centreOf(*label, 0);
    const auto expectMove = [&](float x, float y) {
        EXPECT_NEAR(centreOf(*label, 0).x - start.x, x, 0.1);
        EXPECT_NEAR(centreOf(*label, 0).y - start.y, y, 0.1);
    };
    // The first line is two cells shorter than the second, so centring moves its H by one advance.
    // Alignment across the lines shows only once the box leaves room: 500 - 2 * 100 = 300.
    label->setAlignment(TextAlignment::Center, TextAlignment::End);
    expectMove(kAdvance, 0);
    setBox(*label, 400, 500);
    expectMove((400 - kAdvance) / 2, 300);
    label->setBoxMode(BoxMode::Unbounded);
    label->setHorizontalAlignment(TextAlignment::Start);
    label->setTextDirection(TextDirection::HorizontalRightToLeft);
    expectMove(2 * kAdvance, 0);
}

TEST(LabelLayout, ShrinksIntoItsBoxAfterShapingOnce) {
    const auto label = makeLabel("HHHH HHHH HHHH", 1000);
    const auto small = styleRange(*label, 0, 1, kRedInk);
    small->setFont({.name = kMonoFont, .size = 500});
    setBox(*label, 300, 150);
    EXPECT_EQ(sizeOf(*label), std::pair(300.0f, 150.0f));
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_NEAR(label->fontDesc().size, 58.3, 0.4);  // Eight and a half cells fill the first line.
    EXPECT_FLOAT_EQ(small->fontDesc().size, label->fontDesc().size / 2);

    label->setBoxMode(BoxMode::Unbounded);
    // Reading the size lays the label out again, which restores the font size that was given. The
    // shaped text serves both layouts, so the count stays at one.
    label->getContentSize();
    EXPECT_EQ(label->fontDesc().size, 1000);
    EXPECT_EQ(label->statistics().shapings, 1u);

    setBox(*label, 0.01f, 0.01f);
    label->getContentSize();
    EXPECT_NEAR(label->fontDesc().size, 1, 0.001);
}

TEST(LabelLayout, AbsurdValuesGiveAFiniteLayout) {
    for (const float value : {NAN, INFINITY, -INFINITY, -5.0f, 3e38f, 1e-30f}) {
        // Each round puts the value into one setting and leaves the others usual, so a failure
        // names the setting by its number. With NAN, target 4 equals the usual settings, as NAN is
        // also the usual arc angle.
        for (int target = 0; target < 5; ++target) {
            const auto pick = [&](int index, float usual) { return index == target ? value : usual; };
            const auto label = makeLabel("some \xFF\xC3 text\x01\n", pick(0, 40));
            label->setLetterSpacing(pick(1, 0));
            label->setLineSpacing(pick(2, 0));
            setBox(*label, pick(3, 100), pick(3, 50));
            label->setArcAngle(pick(4, NAN));
            EXPECT_TRUE(std::isfinite(sizeOf(*label).first) && std::isfinite(sizeOf(*label).second))
                << value << " " << target;
        }
    }
}

TEST(LabelLayout, BendsOneLineOntoACircle) {
    const auto label = makeLabel("oooooooooooo", 100);
    label->setBackground(true, nullptr);
    // This is more than a full turn, yet twelve letters are expected 30 degrees apart, 360 in all.
    // The first is turned by 180 - 30 / 2 = 165 and the last by -165, so the ends meet without
    // overlapping.
    label->setArcAngle(500);
    EXPECT_EQ(label->getBackgroundParams(), nullptr);
    const Vec2 centre = label->getBoundingBox().center();
    const float radius = (centreOf(*label, 0) - centre).length();
    EXPECT_GT(radius, 12 * kAdvance / 6.283f);
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_NEAR((centreOf(*label, i) - centre).length(), radius, 1) << i;
        EXPECT_NEAR(label->getLetter(i)->getRotation(), 165 - 30 * i, 0.5) << i;
    }

    label->enableUnderline();
    EXPECT_EQ(label->getBoundingBox().center(), centre);

    label->setString("ooo\nooo");
    // A new text has no letters until a font is set again, so this has to come before they are
    // read.
    label->setFont({.name = kMonoFont, .size = 100});
    for (const float angle : {90.0f, -90.0f}) {
        label->setArcAngle(angle);
        EXPECT_EQ(lettersOf(*label).size(), 6u);
        EXPECT_EQ(centreOf(*label, 2).y<centreOf(*label, 0).y, angle> 0);
    }
}

TEST(StyleRanges, AreCheckedWhenAdded) {
    const RenderLogCapture log;
    const auto label = makeLabel("\U0001F600abc", 20);
    const auto add = [&](size_t start, size_t end) {
        return label->addTextStyleRange({label->createTextStyle(), start, end, RangeEncoding::Utf16Units});
    };
    // The text has 5 UTF-16 units, two of them for the emoji. Ranges may touch, but one that is
    // empty, reversed, overlapping or past the end is refused.
    EXPECT_TRUE(add(0, 2));
    EXPECT_TRUE(add(2, 3));
    EXPECT_FALSE(add(3, 3));
    EXPECT_FALSE(add(4, 3));
    EXPECT_FALSE(add(static_cast<size_t>(-1), 4));
    EXPECT_FALSE(add(2, 4));
    EXPECT_FALSE(add(3, 6));
    EXPECT_EQ(label->getTextStyleRanges().size(), 2u);
    for (const char* line :
         {"Invalid range:3,3", "Invalid range:append:2,4,encoding:1", "append:3,6, text length:5,encoding:1"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
}

TEST(StyleRanges, BecomeOrderedByteRangesInsideTheText) {
    using enum RangeEncoding;
    // The characters start at bytes 0, 1, 5 and 8, and the text ends at 9. A bound inside a
    // character moves back to its start: bytes 3 to 7 become 1 to 5. Where ranges overlap, the one
    // that starts first wins: 5 to 9 is cut to 8 to 9, and 1 to 5, wholly covered, disappears. A
    // range that runs past the text is dropped, not shortened.
    const struct {
        const char* what;
        std::vector<StyleRange> given;
        std::vector<StyleRange> expected;
    } cases[] = {
        {"units", {{{}, 4, 5, Utf16Units}, {{}, 1, 3, CodePoints}}, {{{}, 1, 8}, {{}, 8, 9}}},
        {"inside a pair", {{{}, 0, 2, Utf16Units}}, {{{}, 0, 1}}},
        {"inside a character", {{{}, 3, 7}}, {{{}, 1, 5}}},
        {"overlapping as bytes", {{{}, 0, 3, CodePoints}, {{}, 5, 9}, {{}, 1, 5}}, {{{}, 0, 8}, {{}, 8, 9}}},
        {"outside", {{{}, 0, 5, CodePoints}, {{}, 0, 10}, {{}, 5, 1}, {}}, {}},
    };
    for (const auto& each : cases) EXPECT_EQ(normalizeRanges(each.given, "a\U0001F600中b"), each.expected) << each.what;
    EXPECT_EQ(normalizeRanges(cases[0].given, "a\xFF\xFF\xFF\xFF").size(), 0u);
}

TEST(LabelText, ANewTextDropsTheStylesAndTheSameTextOnlyThePendingRanges) {
    const auto label = makeLabel("HH", 100);
    styleRange(*label, 0, 1, kRedInk)->setFont({.name = kMonoFont, .size = 200});
    EXPECT_EQ(sizeOf(*label), std::pair(181.0f, 200.0f));
    label->setString("HH");
    EXPECT_EQ(sizeOf(*label), std::pair(120.0f, 100.0f));
    label->setString("HHH");
    // A different text waits for a new font and has no letters yet, whereas setting the same text
    // above kept the label's font.
    EXPECT_EQ(label->charCodeAt(0), 0u);
    EXPECT_EQ(lettersOf(*label), U"");
}

}  // namespace
}  // namespace tervyn::test
