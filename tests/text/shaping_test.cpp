/*
 * Checks shaping and the drawing that rests on it against HarfBuzz run directly on the same font
 * files. ReferenceShaper and referenceWidth give the expected advances, while shapeIn and widthOf
 * give those of shapeText, which come in ems and are scaled by kSize. The first tests look at
 * shaped clusters and line breaks alone; those on LabelDrawing then draw labels and compare
 * widths, ink and colours. Text and style ranges are counted in bytes, so an Arabic or Hebrew
 * letter takes two and a Thai character three.
 */
#include <gmock/gmock.h>
#include <hb.h>

#include <span>

#include "tests/text/label_fixture.h"
#include "text/font/system_fonts.h"
#include "text/glyph/glyph_sub_run.h"
#include "text/label/label_letter.h"
#include "text/label/label_skia.h"
#include "text/paragraph/paragraph.h"

namespace tervyn::test {
namespace {

constexpr float kSize = 100;

// A stretch of one direction, which a plain shaper takes as a whole.
struct Piece {
    std::string text;
    hb_direction_t direction = HB_DIRECTION_LTR;
};

// HarfBuzz by itself, over the file of a system font.
class ReferenceShaper {
public:
    // Each handle is made from the one before it, so the members must stay declared in the order
    // file, face, font. A family that is not installed makes value() throw.
    explicit ReferenceShaper(const std::string& family)
        : file_(hb_blob_create_from_file(SystemFonts().matchFamily(family).value().path.c_str())),
          face_(hb_face_create(file_, 0)),
          font_(hb_font_create(face_)) {}
    ~ReferenceShaper() {
        hb_buffer_destroy(buffer_);
        hb_font_destroy(font_);
        hb_face_destroy(face_);
        hb_blob_destroy(file_);
    }
    // A copy would release the same handles a second time.
    ReferenceShaper(const ReferenceShaper&) = delete;
    ReferenceShaper& operator=(const ReferenceShaper&) = delete;

    void shape(const Piece& piece, std::span<const hb_feature_t> features = {}) {
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf8(buffer_, piece.text.data(), static_cast<int>(piece.text.size()), 0, -1);
        hb_buffer_set_direction(buffer_, piece.direction);
        // Guessing fills in just what is still unset, here script and language, so the direction
        // has to be set first. Clearing the buffer above removed the properties of the previous
        // piece.
        hb_buffer_guess_segment_properties(buffer_);
        hb_shape(font_, buffer_, features.data(), static_cast<unsigned>(features.size()));
    }
    // The span points into the buffer and holds until the next call of shape().
    std::span<const hb_glyph_info_t> glyphs() const {
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
        return {infos, count};
    }
    std::span<const hb_glyph_position_t> positions() const {
        unsigned count = 0;
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
        return {positions, count};
    }
    hb_glyph_extents_t extentsOf(hb_codepoint_t glyph) const {
        hb_glyph_extents_t extents{};
        hb_font_get_glyph_extents(font_, glyph, &extents);
        return extents;
    }
    // A new HarfBuzz font is scaled to its units per em, so positions are in font units. With 2048
    // units per em, 512 units at size 100 are 25 pixels.
    float toPixels(hb_position_t units, float size = kSize) const {
        return static_cast<float>(units) * size / static_cast<float>(hb_face_get_upem(face_));
    }

private:
    hb_blob_t* file_;
    hb_face_t* face_;
    hb_font_t* font_;
    hb_buffer_t* buffer_ = hb_buffer_create();
};

// What HarfBuzz gives the pieces by themselves, in pixels at `kSize`.
float referenceWidth(const std::string& family, const std::vector<Piece>& pieces) {
    ReferenceShaper shaper(family);
    hb_position_t units = 0;
    // Each piece is shaped alone, so there is no kerning across a boundary between pieces. The sum
    // stays in whole font units and is converted once at the end, which avoids adding up rounding
    // errors.
    for (const Piece& piece : pieces) {
        shaper.shape(piece);
        for (const hb_glyph_position_t& position : shaper.positions()) units += position.x_advance;
    }
    return shaper.toPixels(units);
}

ShapedText shapeIn(const std::string& family, const std::string& text, bool isSpaced = false) {
    const auto fonts = EnsureFontCollection();
    return shapeText({text, {{text.size(), fonts->typefaceFor(family)}}, BaseDirection::FirstStrong, isSpaced}, *fonts);
}

// Clusters covered by another's glyph count too, since each carries its share of the advance.
float widthOf(const ShapedText& shaped) {
    float ems = 0;
    for (const ShapedCluster& cluster : shaped.clusters) ems += cluster.advance;
    return ems * kSize;
}

TEST(Shaping, AdvancesEqualThoseOfWholeWords) {
    constexpr hb_direction_t kRtl = HB_DIRECTION_RTL;
    const struct {
        const char* what;
        const char* family;
        std::vector<Piece> pieces;
    } cases[] = {
        {"kerning pairs", kSansFont, {{"AVAV"}}},
        {"kerning beside punctuation", kSansFont, {{"\"To Wa.\" LT"}}},
        {"lam-alef", kSansFont, {{"لا", kRtl}}},
        {"joined Arabic with a ligature", kSansFont, {{"السلام عليكم", kRtl}}},
        {"Persian with zero-width non-joiners", "Noto Naskh Arabic", {{"می\u200Cخواهم کتاب\u200Cها", kRtl}}},
        {"sara am after tone marks", "Noto Sans Thai", {{"น้ำก่ำน้ำใจ"}}},
        {"Devanagari conjuncts", "Noto Sans Devanagari", {{"क्षत्रिय हिन्दी"}}},
        {"a mixed sentence", kSansFont, {{"AVA "}, {"שלום", kRtl}, {" AV."}}},
        {"a right-to-left sentence", kSansFont, {{"שלום ", kRtl}, {"AV"}, {"!", kRtl}}},
    };
    for (const auto& each : cases) {
        std::string text;
        // The pieces are listed in the order of the text, not as they appear on a line. Joined,
        // they give the text that shapeText has to divide by direction itself.
        for (const Piece& piece : each.pieces) text += piece.text;
        const ShapedText shaped = shapeIn(each.family, text);
        EXPECT_NEAR(widthOf(shaped), referenceWidth(each.family, each.pieces), 0.01f) << each.what;
        // A fallback font would mean that the width was compared with that of another font.
        for (const ShapedCluster& cluster : shaped.clusters) {
            EXPECT_EQ(cluster.typeface->familyName(), each.family) << each.what;
        }
    }
}

TEST(Shaping, ALigatureBelongsToItsFirstClusterAndTheOthersShareItsAdvance) {
    const ShapedText shaped = shapeIn(kSansFont, "لا");
    ASSERT_EQ(shaped.clusters.size(), 2u);
    // Clusters come in the order of the text, so the lam is first although it stands on the right.
    // It holds the single glyph, and the alef is marked as covered and has none.
    const ShapedCluster& lam = shaped.clusters[0];
    const ShapedCluster& alef = shaped.clusters[1];
    EXPECT_EQ(lam.glyphs.size(), 1u);
    EXPECT_TRUE(alef.glyphs.empty());
    EXPECT_TRUE(alef.isCovered);
    EXPECT_FALSE(lam.isCovered);
    EXPECT_FLOAT_EQ(lam.advance, alef.advance);
    // Right to left, the alef's share lies left of the lam's, where the ligature starts.
    EXPECT_FLOAT_EQ(lam.glyphs.front().position.x, -alef.advance);
}

TEST(Shaping, SpacedTextGoesWithoutTheLigaturesThatItsScriptCanDoWithout) {
    const auto glyphsOf = [](const ShapedText& shaped) {
        std::vector<GlyphId> glyphs;
        for (const ShapedCluster& cluster : shaped.clusters) {
            for (const PositionedGlyph& glyph : cluster.glyphs) glyphs.push_back(glyph.id);
        }
        return glyphs;
    };
    const struct {
        const char* family;
        const char* text;
        bool separates;  // Whether spacing gives each letter a glyph of its own.
    } cases[] = {
        {"Noto Sans", "office", true},
        {kSansFont, "\u0644\u0627", false},                                       // lam-alef
        {kSansFont, "\u0628\u0628\u0628", false},                                 // joined forms
        {"Noto Sans Devanagari", "\u0915\u094D\u0937\u0924\u094D\u0930", false},  // conjuncts
    };
    for (const auto& each : cases) {
        const ShapedText spaced = shapeIn(each.family, each.text, true);
        const std::vector<GlyphId> unspaced = glyphsOf(shapeIn(each.family, each.text));
        // "office" has six clusters and fewer glyphs unspaced, because of its ligature; spaced, it
        // must have six. For the other scripts the glyph ids must be the same, not just as many,
        // so that joined forms and conjuncts are kept.
        if (each.separates) {
            EXPECT_EQ(glyphsOf(spaced).size(), spaced.clusters.size()) << each.text;
            EXPECT_LT(unspaced.size(), spaced.clusters.size()) << each.text;
        } else {
            EXPECT_EQ(glyphsOf(spaced), unspaced) << each.text;
        }
    }
}

TEST(Shaping, RunsEndAtAChangeOfSizeWeightOrSlantButNotOfColour) {
    const auto fonts = EnsureFontCollection();
    const TypefaceRef sans = fonts->typefaceFor(kSansFont);
    // The spans end at bytes 1, 2 and 4, which cuts "AVAV" into A, V and AV. With equal third
    // values they are shaped as one run and the kerning across them stays; with different values
    // the width is that of three separate pieces.
    const auto width = [&](bool sameLook) {
        return widthOf(
            shapeText({"AVAV", {{1, sans, 0}, {2, sans, sameLook ? 0u : 1u}, {4, sans, sameLook ? 0u : 2u}}}, *fonts));
    };
    EXPECT_NEAR(width(true), referenceWidth(kSansFont, {{"AVAV"}}), 0.01f);
    EXPECT_NEAR(width(false), referenceWidth(kSansFont, {{"A"}, {"V"}, {"AV"}}), 0.01f);
}

TEST(Shaping, EachParagraphTakesTheDirectionOfItsFirstStrongLetterUnlessOneIsSet) {
    const auto fonts = EnsureFontCollection();
    const std::string text = "שלום!\nHi!";
    // The mark has no direction of its own, and at the end of a paragraph it takes the paragraph's
    // level. In the Hebrew paragraph that is 1 and after "Hi" it is 0, unless a set direction
    // gives both paragraphs the same.
    const auto markLevels = [&](BaseDirection direction) {
        std::vector<int> levels;
        for (const ShapedCluster& cluster :
             shapeText({text, {{text.size(), fonts->typefaceFor(kSansFont)}}, direction}, *fonts).clusters) {
            if (cluster.firstCodePoint == U'!') levels.push_back(cluster.bidiLevel);
        }
        return levels;
    };
    EXPECT_THAT(markLevels(BaseDirection::FirstStrong), testing::ElementsAre(1, 0));
    EXPECT_THAT(markLevels(BaseDirection::RightToLeft), testing::ElementsAre(1, 1));
    EXPECT_THAT(markLevels(BaseDirection::LeftToRight), testing::ElementsAre(0, 0));
}

// A word that is too long for its line is cut between clusters, but a glyph that draws several stays whole.
TEST(Shaping, AWordIsNotCutInsideAGlyph) {
    // The limit would let a line end between two clusters that one glyph draws. In the first case
    // nothing else can be cut, so the word stays on one line although it is too wide. In the
    // others the break moves back to the start of that glyph: two clusters fit, but the second
    // line starts at cluster 1.
    const struct {
        const char* family;
        const char* text;
        size_t fitting;  // Clusters that fit on a line.
        std::vector<size_t> lineStarts;
    } cases[] = {
        {"Noto Sans Thai", "น้ำ", 1, {0}},
        {"Noto Sans Thai", "กน้ำ", 2, {0, 1}},
        {kSansFont, "بلا", 2, {0, 1}},
    };
    for (const auto& each : cases) {
        const ShapedText shaped = shapeIn(each.family, each.text);
        // Half a pixel of room, so that rounding cannot push out the last cluster that should fit.
        float limit = 0.5f;
        for (size_t i = 0; i < each.fitting; ++i) limit += shaped.clusters[i].advance * kSize;
        const SpanMetrics metrics{.fontSize = kSize};
        std::vector<size_t> starts;
        for (const ParagraphLine& line : layOutParagraph(shaped, {&metrics, 1}, {.widthLimit = limit}).lines) {
            // The first cluster of a line need not be the first in the text when it runs right to
            // left, so the smallest start is looked for. Its pointer leads into shaped.clusters,
            // and the difference is its index.
            const auto first = std::ranges::min(line.clusters, {},
                                                [](const PlacedCluster& placed) { return placed.shaped->range.start; });
            starts.push_back(static_cast<size_t>(first.shaped - shaped.clusters.data()));
        }
        EXPECT_EQ(starts, each.lineStarts) << each.text;
    }
}

// Only the whole word shows that the tone mark rises above the ring of SARA AM.
TEST_F(LabelDrawing, ThaiToneMarksClearSaraAm) {
    const auto topOfInk = [&](const char* text) {
        const auto label = makeLabel(text, kSize, "Noto Sans Thai");
        label->getContentSize();
        label->setPosition(50, 100);
        return inkOf(draw(*label, 400, 300)).top;
    };
    for (const char* word : {"น้ำ", "ก่ำ"}) {
        // Each of the three characters takes three bytes, so six bytes keep the consonant and the
        // tone mark and drop SARA AM. As y grows downwards, a positive difference means that the
        // mark stands higher in the whole word.
        const std::string withoutSaraAm = std::string(word).substr(0, 6);
        EXPECT_GT(topOfInk(withoutSaraAm.c_str()) - topOfInk(word), 10) << word;
    }
}

TEST_F(LabelDrawing, KerningAndLigaturesSurviveColourButNotSize) {
    // Colour leaves the run whole, so the kerned width of 254 stays. Bold, slant and size split it
    // at bytes 1 and 2 into A, V and AV. The larger V is scaled by itself: A and AV at 100 plus V
    // at 150. Bytes 2 to 4 of the Arabic text are the alef.
    const struct {
        const char* what;
        const char* text;
        std::function<void(LabelSkia&)> change;
        float width;
    } cases[] = {
        {"kerned", "AVAV", [](LabelSkia&) {}, 254},
        {"a coloured letter", "AVAV", [](LabelSkia& label) { styleRange(label, 1, 2, kRedInk); }, 254},
        {"a bold letter", "AVAV", [](LabelSkia& label) { styleRange(label, 1, 2, kRedInk)->enableBold(); },
         referenceWidth(kSansFont, {{"A"}, {"V"}, {"AV"}})},
        {"a slanted letter", "AVAV", [](LabelSkia& label) { styleRange(label, 1, 2, kRedInk)->enableItalic(); },
         referenceWidth(kSansFont, {{"A"}, {"V"}, {"AV"}})},
        {"a larger letter", "AVAV",
         [](LabelSkia& label) { styleRange(label, 1, 2, kRedInk)->setFont({.name = kSansFont, .size = 1.5f * kSize}); },
         referenceWidth(kSansFont, {{"A"}, {"AV"}}) + 1.5f * referenceWidth(kSansFont, {{"V"}})},
        {"lam-alef", "لا", [](LabelSkia&) {}, 57},
        {"a coloured alef", "لا", [](LabelSkia& label) { styleRange(label, 2, 4, kRedInk); }, 57},
        {"monospace", "HHHH", [](LabelSkia&) {}, 241},
    };
    for (const auto& each : cases) {
        // The std::string makes this compare the characters; two plain pointers would compare
        // addresses.
        const auto label = makeLabel(each.text, kSize, each.what == std::string("monospace") ? kMonoFont : kSansFont);
        each.change(*label);
        EXPECT_NEAR(label->getContentSize().width, each.width, 1) << each.what;
    }
}

TEST_F(LabelDrawing, TheLetterThatALigatureCoversKeepsItsBoxAndDrawsNothingOfItsOwn) {
    const auto label = makeLabel("لا", kSize, kSansFont);
    styleRange(*label, 2, 4, kRedInk);
    label->getContentSize();
    ASSERT_EQ(label->getLetterCount(), 2);
    // Letters are numbered from left to right, and the lam draws the whole ligature.
    const Rect alef = label->getLetter(0)->originalLocal();
    const Rect lam = label->getLetter(1)->originalLocal();
    EXPECT_LT(alef.center().x, lam.center().x);
    // The alef gets half of the advance of 57, while the lam's box holds the whole ligature and is
    // wider than 57. A red style on the alef therefore colours nothing, as the only glyph takes
    // the lam's white.
    EXPECT_NEAR(alef.width, 57 / 2.0f, 1);
    EXPECT_GT(lam.width, 57);
    const Picture picture = draw(*label);
    EXPECT_EQ(picture.count(kRed, 127), 0);
    EXPECT_GT(picture.count(kWhite, 127), 300);
}

// A tab has no glyph of its own in most fonts, so it is set as a space wherever it stands.
TEST_F(LabelDrawing, ATabTakesTheRoomOfASpace) {
    constexpr float kTabSize = 64;
    const struct {
        const char* what;
        std::string text;
        TextDirection direction = TextDirection::Horizontal;
        float widthLimit = 0;
    } cases[] = {
        {"between words", "a\tb\tc"},
        {"after a colon", "Name:\tValue"},
        {"at the start", "\tab"},
        // Wider than "abcd", narrower than "ab cd".
        {"at the end of a line that it wraps", "ab\tcd", TextDirection::Horizontal, 170},
        {"right to left", "\u05E9\u05DC\u05D5\u05DD\t\u05E2\u05D5\u05DC\u05DD", TextDirection::HorizontalRightToLeft},
        {"vertical", "ab\tcd", TextDirection::Vertical},
    };
    for (const auto& each : cases) {
        std::string spaced = each.text;
        std::ranges::replace(spaced, '\t', ' ');
        const auto layOut = [&](const std::string& text) {
            auto label = makeLabel(text, kTabSize, kSansFont);
            label->setTextDirection(each.direction);
            if (each.widthLimit > 0) {
                label->setBoxMode(BoxMode::LineLength);
                label->setLayoutSize(each.widthLimit, 0);
            }
            label->setPosition(10, 10);
            return label;
        };
        // Both labels go through the same steps and differ just in the tab, so size, line count
        // and picture must agree exactly.
        const auto tabbed = layOut(each.text);
        const auto expected = layOut(spaced);
        EXPECT_EQ(tabbed->getContentSize(), expected->getContentSize()) << each.what;
        EXPECT_EQ(tabbed->getLineCount(), expected->getLineCount()) << each.what;
        EXPECT_EQ(distance(draw(*tabbed, 500, 300), draw(*expected, 500, 300)), 0) << each.what;
    }
}

// The gaps in pixels between the ink of each glyph and the next that HarfBuzz gives a text without its optional
// ligatures, with `spacing` added around each glyph.
std::vector<float> referenceInkGaps(const std::string& family, const std::string& text, float size, float spacing) {
    constexpr hb_feature_t kNoLigatures[] = {{HB_TAG('l', 'i', 'g', 'a'), 0, 0, HB_FEATURE_GLOBAL_END},
                                             {HB_TAG('c', 'l', 'i', 'g'), 0, 0, HB_FEATURE_GLOBAL_END},
                                             {HB_TAG('d', 'l', 'i', 'g'), 0, 0, HB_FEATURE_GLOBAL_END}};
    ReferenceShaper shaper(family);
    shaper.shape({text}, kNoLigatures);
    std::vector<float> gaps;
    // Half of the spacing goes before the first glyph, and each step adds a whole one. Ink starts
    // at the pen plus the glyph's offset and bearing, and a gap runs from the end of the previous
    // ink to there. Size 96 with 0.2 em gives a spacing of 19.2, so the pen starts at 9.6.
    float pen = spacing / 2;
    float inkEnd = 0;
    for (size_t i = 0; i < shaper.glyphs().size(); ++i) {
        const hb_glyph_extents_t extents = shaper.extentsOf(shaper.glyphs()[i].codepoint);
        const float left = pen + shaper.toPixels(shaper.positions()[i].x_offset + extents.x_bearing, size);
        if (i > 0) gaps.push_back(left - inkEnd);
        inkEnd = left + shaper.toPixels(extents.width, size);
        pen += shaper.toPixels(shaper.positions()[i].x_advance, size) + spacing;
    }
    return gaps;
}

// The gaps between the columns of a picture that have ink.
std::vector<float> inkGaps(const Picture& picture) {
    std::vector<float> gaps;
    // Holds the column after the last ink, or -1 before there is any, so the left margin is no
    // gap. With ink in columns 3, 4 and 7, column 4 adds nothing, because the end is already 4,
    // and column 7 adds 7 - 5 = 2. The margin on the right is not counted either.
    int inkEnd = -1;
    for (int x = 0; x < picture.width; ++x) {
        bool inked = false;
        for (int y = 0; y < picture.height && !inked; ++y) inked = picture.at(x, y).a >= 128;
        if (!inked) continue;
        if (inkEnd >= 0 && x > inkEnd) gaps.push_back(static_cast<float>(x - inkEnd));
        inkEnd = x + 1;
    }
    return gaps;
}

// Spaced letters would leave a hole after a ligature of several, so spaced text has none that it may go without.
// A glyph that its script needs for several letters sits in the middle of their room.
TEST_F(LabelDrawing, LetterSpacingSpreadsTheLettersEvenly) {
    constexpr float kSpacedSize = 96;
    constexpr float kSpacing = 0.2f;
    const auto label = makeLabel("office", kSpacedSize, "Noto Sans");
    label->setLetterSpacing(kSpacing);
    label->setPosition(10, 10);
    const std::vector<float> expected = referenceInkGaps("Noto Sans", "office", kSpacedSize, kSpacing * kSpacedSize);
    // Six letters have five gaps, and Pointwise also compares the number, so a ligature that was
    // left in would fail here.
    EXPECT_THAT(inkGaps(draw(*label, 700, 200)), testing::Pointwise(testing::FloatNear(2), expected));

    const struct {
        const char* family;
        const char* text;
    } wholeGlyphs[] = {{kSansFont, "\u0644\u0627"}, {"Noto Sans Thai", "\u0E19\u0E49\u0E33"}};
    for (const auto& each : wholeGlyphs) {
        const auto whole = makeLabel(each.text, kSpacedSize, each.family);
        whole->setPosition(10, 50);
        const Box unspacedInk = inkOf(draw(*whole));
        whole->setLetterSpacing(kSpacing);
        // Two letters with 19.2 each widen the room by 38.4. The glyph sits in its middle, so the
        // ink moves right by 19.2, rounded to 19, and keeps its width.
        const Box spacedInk = inkOf(draw(*whole));
        // The glyph draws two letters, each with half the spacing on either side.
        const int room = static_cast<int>(std::lround(kSpacing * kSpacedSize));
        EXPECT_THAT(spacedInk,
                    IsNear({unspacedInk.left + room, unspacedInk.top, unspacedInk.right + room, unspacedInk.bottom}))
            << each.text;
    }
}

// A paragraph takes the direction of its first strong letter, so a sentence's final mark lies at its start.
TEST_F(LabelDrawing, ARightToLeftSentenceEndsOnTheLeft) {
    // The mark's byte follows the letters at two bytes each: four Hebrew ones end at 8, five
    // Arabic ones at 10, and "Hi " with four Hebrew ones at 3 + 8 = 11. Colouring that byte red
    // lets the picture tell the mark from the white letters.
    const struct {
        const char* text;
        size_t mark;
    } cases[] = {{"שלום!", 8}, {"مرحبا!", 10}, {"Hi שלום!", 11}};
    for (const auto& each : cases) {
        const auto label = makeLabel(each.text, kSize, kSansFont);
        styleRange(*label, each.mark, each.mark + 1, kRedInk);
        label->getContentSize();
        const Picture picture = draw(*label, 600, 200);
        const Box mark = picture.boundsOf(kRed, 127);
        const Box letters = picture.boundsOf(kWhite, 127);
        // "Hi" comes first here and makes the sentence left to right, so its mark lies on the
        // right even though it follows Hebrew letters.
        if (each.text[0] == 'H') {
            EXPECT_GT(mark.left, letters.right - 5) << each.text;
        } else {
            EXPECT_LT(mark.right, letters.left + 5) << each.text;
        }
    }
}

}  // namespace
}  // namespace tervyn::test
