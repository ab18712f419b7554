/*
 * Checks that a label style notices each change made to it, and that an effect with a huge list of
 * shadows can be handled. The first test applies a table of single changes to fresh styles and
 * ties the dirty flag, equality and the hash together. The second uses TextStyleDesc alone, whose
 * shadows form a list in which each link owns the next.
 */
#include "tests/text/label_fixture.h"
#include "text/style/label_text_style_impl.h"

namespace tervyn::test {
namespace {

using Change = std::function<void(LabelTextStyle&)>;

// The edit is captured by value because the returned function outlives the argument. Each call
// edits a fresh default effect, so a style and its twin get equal but separate ones.
Change withEffect(const std::function<void(TextStyleDesc&)>& edit) {
    return [edit](LabelTextStyle& style) {
        TextStyleDesc effect;
        edit(effect);
        style.setEffect(true, &effect);
    };
}

TEST(TextStyles, EveryChangeIsSeenOnceAndMakesADistinctStyle) {
    const Change changes[] = {
        [](LabelTextStyle& style) { style.setFont({.size = 60}); },
        [](LabelTextStyle& style) { style.setFont({.name = "a"}); },
        [](LabelTextStyle& style) { style.setFont({.file = "a"}); },
        [](LabelTextStyle& style) { style.enableBold(); },
        [](LabelTextStyle& style) { style.enableItalic(); },
        [](LabelTextStyle& style) { style.enableUnderline(); },
        [](LabelTextStyle& style) { style.setColor(kRedInk); },
        [](LabelTextStyle& style) { style.setOutline(true, kRedInk, 0.1f); },
        [](LabelTextStyle& style) { style.setOutline(true, kRedInk, 0.2f); },
        [](LabelTextStyle& style) { style.setShadow(true, kRedInk, 0.1f, 0, 0); },
        [](LabelTextStyle& style) { style.setShadow(true, kRedInk, 0, 0.1f, 0); },
        withEffect([](TextStyleDesc& effect) {
            effect.fill.stops = {{kRedInk, 0}};
        }),
        withEffect([](TextStyleDesc& effect) { effect.strokes.emplace_back(); }),
        withEffect([](TextStyleDesc& effect) { effect.diffConfig.allLetters = false; }),
        withEffect([](TextStyleDesc& effect) { effect.shadow.next = std::make_unique<TextEffectShadow>(); }),
        withEffect([](TextStyleDesc& effect) { effect.cellSize.width = 0.5f; }),
    };
    std::vector<AutoPtr<LabelTextStyleImpl>> styles;
    for (const Change& change : changes) {
        SCOPED_TRACE(styles.size());
        const auto style = makeRef<LabelTextStyleImpl>();
        // The first pass must turn the style dirty; the second repeats the same change, which must
        // not. The two calls before the change settle the style, or the second pass would still
        // see the mark left by the first.
        for (const bool isNew : {true, false}) {
            style->toParagraphStyle(*EnsureFontCollection(), 0);
            style->hash();
            change(*style);
            EXPECT_EQ(style->isDirty(), isNew);
        }
        LabelTextStyleImpl twin;
        change(twin);
        EXPECT_TRUE(style->equals(&twin) && style->hash() == twin.hash());
        for (const auto& other : styles) EXPECT_TRUE(!style->equals(other.get()) && style->hash() != other->hash());
        styles.push_back(style);
    }
}

TEST(TextStyles, ALongShadowChainIsCopiedComparedAndFreedWithoutRecursion) {
    TextStyleDesc effect;
    TextEffectShadow* last = &effect.shadow;
    for (int i = 0; i < 300000; ++i) last = (last->next = std::make_unique<TextEffectShadow>()).get();
    const TextStyleDesc copy = effect;
    EXPECT_TRUE(copy == effect);
    // Only the last of 300001 shadows differs now, so the comparison has to walk the whole chain
    // to notice it.
    last->distance = 1;
    EXPECT_FALSE(copy == effect);
    effect = {};
    EXPECT_EQ(effect.shadow.next, nullptr);
}

}  // namespace
}  // namespace tervyn::test
