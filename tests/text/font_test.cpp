/*
 * Covers the way from a font name or a text to glyphs. The tests look fonts up by path, file name
 * and family, then shape mixed scripts and check which typeface and glyphs each cluster received.
 * The last one runs shaping and rasterising on several threads and compares the pixels. They need
 * the named system fonts to be installed.
 */
#include <gmock/gmock.h>

#include <thread>

#include "platform/files.h"
#include "tests/support/files.h"
#include "tests/text/label_fixture.h"
#include "text/glyph/glyph_image.h"

namespace tervyn::test {
namespace {

using testing::HasSubstr;

std::string installedFile(const char* family) {
    return SystemFonts().matchFamily(family).value().path;
}

ShapedText shape(const std::string& text) {
    const auto fonts = EnsureFontCollection();
    return shapeText({text, {{text.size(), fonts->typefaceFor(kSansFont)}}}, *fonts);
}

TEST(Fonts, AreFoundByFileByFolderAndByFamily) {
    const std::string file = scratchFile("fonts/own.ttf", readFile(installedFile(kMonoFont)).value());
    const std::string junk = scratchFile("fonts/junk.ttf", "not a font");
    FontCollection fonts({scratchPath("missing"), scratchPath("fonts")});
    const auto familyOf = [&](const std::string& font) {
        return fonts.typefaceFor(RegisterFontFile(fonts, font))->familyName();
    };

    for (const std::string& font : {file, std::string("own.ttf"), std::string(kMonoFont)})
        EXPECT_EQ(familyOf(font), kMonoFont);
    EXPECT_THAT(RegisterFontFile(fonts, file), testing::StartsWith("font_"));
    EXPECT_EQ(RegisterFontFile(fonts, "no\\such.ttf"), "");
    for (const std::string& font :
         {junk, scratchPath("fonts"), std::string("no/such.ttf"), std::string("No Such Family")}) {
        // Whatever cannot be loaded or found ends at the same typeface as an empty name.
        EXPECT_EQ(familyOf(font), familyOf("")) << font;
    }
}

TEST(Fonts, EachClusterFallsBackToAFontThatHasIt) {
    // U+2764 comes twice: bare it stays in the text font, followed by U+FE0F it goes to the emoji
    // font. The last four code points are joined by U+200D and must give one glyph.
    const ShapedText shaped = shape("a中क\U0001F600\u2764\u2764\uFE0F\U0001F469\U0001F3FD\u200D\U0001F4BB");
    std::vector<std::string> families;
    for (const ShapedCluster& cluster : shaped.clusters) {
        families.push_back(cluster.typeface->familyName());
        // Glyph 0 is the one a font shows for characters it lacks.
        EXPECT_NE(cluster.glyphs.front().id, 0u);
    }
    EXPECT_THAT(families, testing::ElementsAre(kSansFont, HasSubstr("CJK SC"), HasSubstr("Devanagari"),
                                               HasSubstr("Emoji"), kSansFont, HasSubstr("Emoji"), HasSubstr("Emoji")));
    EXPECT_EQ(shaped.clusters.back().glyphs.size(), 1u);
}

TEST(Shaping, ArabicJoinsWithAndWithoutVowelMarks) {
    const auto letterGlyphs = [](const std::string& text) {
        std::vector<GlyphId> glyphs;
        // A vowel mark adds a glyph to its letter's cluster, and the letter is taken to be the
        // last one there.
        for (const ShapedCluster& cluster : shape(text).clusters) glyphs.push_back(cluster.glyphs.back().id);
        return glyphs;
    };
    const std::vector<GlyphId> joined = letterGlyphs("ببب");
    const std::set<GlyphId> forms{joined[0], joined[1], joined[2], letterGlyphs("ب")[0]};
    // First, middle, last and lone forms of the same letter must all differ.
    EXPECT_EQ(forms.size(), 4u);
    EXPECT_EQ(letterGlyphs("بَبِبُ"), joined);
}

TEST(Fonts, ServeSeveralThreadsAtOnce) {
    const auto images = [] {
        std::vector<std::vector<uint8_t>> result;
        for (const ShapedCluster& cluster : shape("Sgب永語क्ष\U0001F680\U0001F30D").clusters) {
            result.push_back(rasterizeGlyph(MakeGlyphSubRun(cluster, 30, {}, 1).value(), 256).bitmap.pixels);
        }
        return result;
    };
    std::array<decltype(images()), 4> results;
    {
        // The threads join when this vector goes out of scope, so the results are complete before
        // they are compared. Each thread writes only its own element and needs no lock.
        std::vector<std::jthread> threads;
        for (auto& result : results) threads.emplace_back([&] { result = images(); });
    }
    EXPECT_THAT(results, testing::Each(images()));
}

}  // namespace
}  // namespace tervyn::test
