/*
 * Checks how an effect's JSON file becomes a text style. styleOf writes the JSON into a folder of
 * its own, parses it and builds the style for an item with green text, so green in a fill made of
 * other colours comes from the item. The cases cover the fill's gradient, the textures and the
 * chain of shadows.
 */
#include "captions/text_effect_config.h"

#include <gmock/gmock.h>

#include "tests/support/files.h"

namespace tervyn::test {
namespace {

using testing::ElementsAre;
using Stop = TextGradientStop;

constexpr Color4B kRedBytes{255, 0, 0, 255};
constexpr Color4B kGreenBytes{0, 255, 0, 255};

// For an item whose text is green.
TextStyleDesc styleOf(std::string_view json, int32_t captionType = QZ_CAPTION_PLAIN) {
    Caption caption;
    caption.param.nType = captionType;
    CaptionItem& item = caption.addItem();
    item.param.clrText = {0, 1, 0, 1};
    return BuildTextStyleDescFromConfig(caption, item, ParseTextEffectConfig(scratchFile("fx/a.json", json)).value());
}

TEST(TextEffectConfig, OnlyATextTemplateGivesTheFillItsFirstColour) {
    constexpr std::string_view kJson = R"({"normal": {"gradient": 1, "color": [
        {"color": [255, 0, 0, 255], "factor": 0.25}, {"color": [0, 0, 255], "factor": 1}]}})";
    // The second colour has only three numbers, and its alpha is expected to be 0. It stays the
    // same for both caption types.
    const Stop second{{0, 0, 255, 0}, 1};
    EXPECT_THAT(styleOf(kJson).fill.stops, ElementsAre(Stop{kRedBytes, 0.25f}, second));
    // Only the colour of the first stop is replaced; its place at 0.25 stays.
    EXPECT_THAT(styleOf(kJson, QZ_CAPTION_TEXT).fill.stops, ElementsAre(Stop{kGreenBytes, 0.25f}, second));
    EXPECT_EQ(styleOf(kJson).fill.mode, TextGradientMode::Gradient);
}

TEST(TextEffectConfig, TexturesComeFromItsOwnFolder) {
    const TextStyleDesc both = styleOf(R"({"normal": {"texture": {"path": "fill.png", "scaleVector": [0.5, 2]}},
        "background": {"render_type": "texture", "texture": {"path": "sub\\back.png", "scale": 3}}})");
    // The file is fx/a.json, so its relative paths start from fx. The backslash in the
    // background's path has to come out as a slash.
    EXPECT_EQ(both.diffConfig, (TextDiffConfig{scratchPath("fx/fill.png"), {0.5f, 2}}));
    EXPECT_EQ(std::pair(both.texturePath, both.textureScale), std::pair(scratchPath("fx/sub/back.png"), 3.0f));

    // A path that leads out of the folder leaves the whole diff at its defaults. A background that
    // is not of the texture type ignores its texture entirely, so the scale stays 1 and not 3.
    const TextStyleDesc neither = styleOf(R"({"normal": {"texture": {"path": "../fill.png"}},
        "background": {"render_type": "color", "texture": {"path": "back.png", "scale": 3}}})");
    EXPECT_EQ(neither.diffConfig, TextDiffConfig());
    EXPECT_EQ(std::pair(neither.texturePath, neither.textureScale), std::pair(std::string(), 1.0f));
}

TEST(TextEffectConfig, ShadowsFormAChainAndWinOverASingleOne) {
    const TextStyleDesc style = styleOf(R"({"shadow": {"distance": 9}, "shadows": [
        {"distance": 0.5, "color": [255, 0, 0, 255], "stroke": [{"factor": 0.75, "color": [
            {"color": [255, 0, 0, 255]}, {"color": [0, 255, 0, 255]}, {}, {"color": [1, 1, 1, 1]}]}]},
        {"blur": 0.25, "auto": 1, "color": [255, 0, 0, 255]},
        {"color": [255, 0, 0, 255]}]})");
    const TextEffectShadow& first = style.shadow;
    // The distance is 0.5 from the list and not 9 from the single shadow.
    EXPECT_EQ(std::pair(first.enabled, first.distance), std::pair(true, 0.5f));
    EXPECT_THAT(first.fill.stops, ElementsAre(Stop{kRedBytes, 1}));
    // The first stop stands at 0 and the second at the stroke's own factor of 0.75. The entries
    // after the second give no stops.
    EXPECT_THAT(first.strokes.at(0).stops, ElementsAre(Stop{kRedBytes, 0}, Stop{kGreenBytes, 0.75f}));
    ASSERT_TRUE(first.next && first.next->next);
    // With "auto" the shadow is enabled, but its colour does not become a fill.
    EXPECT_TRUE(first.next->enabled && first.next->fill.stops.empty());
    // The third entry has a colour but no distance, blur or stroke: it is in the chain, yet not
    // enabled, and nothing follows it.
    EXPECT_FALSE(first.next->next->enabled || first.next->next->next);
}

}  // namespace
}  // namespace tervyn::test
