/*
 * Checks how text is divided before shaping: into grapheme clusters, script runs and joined Arabic
 * runs, with the UTF-8 and UTF-16 helpers beside them. Positions are UTF-16 units for clusters and
 * spanned strings, but bytes for script runs.
 */
#include <gmock/gmock.h>

#include "text/unicode/grapheme.h"
#include "text/unicode/script_run_iterator.h"
#include "text/unicode/spanned_string.h"
#include "text/unicode/utf.h"

namespace tervyn::test {
namespace {

using testing::ElementsAre;

TEST(Graphemes, ClustersFollowTheTailoredRules) {
    // Each number is the end of a cluster in UTF-16 units. A flag is two letters of two units
    // each, so two flags and a half end at 4, 8 and 10. The joined pictographs take 2 + 2 + 1 + 2
    // = 7, while a joiner after a letter binds nothing that follows.
    const struct {
        const char* what;
        std::u16string text;
        std::vector<size_t> ends;
    } cases[] = {
        {"nothing", u"", {}},
        {"a combining mark", u"e\u0301x", {2, 3}},
        {"a soft hyphen", u"a\u00ADb", {2, 3}},
        {"directional controls and marks", u"a\u2067b\u2069\u202Bc\u202C\u200F", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"line ends", u"a\r\n\n\u0301", {1, 3, 4, 5}},
        {"two flags and a half", u"\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7\U0001F1E9", {4, 8, 10}},
        {"joined pictographs", u"\U0001F469\U0001F3FD\u200D\U0001F4BB", {7}},
        {"a joiner after a letter", u"a\u200D\U0001F4BB", {2, 4}},
        {"a conjunct", u"\u0915\u094D\u0937", {3}},
        {"a pure killer", u"\u0E01\u0E3A\u0E01", {2, 3}},
        {"sara am", u"\u0E01\u0E33", {1, 2}},
        {"jamo", u"\u1112\u1161\u11AB\u1100", {3, 4}},
        {"a lone surrogate", {u'a', 0xDC00, u'b'}, {1, 2, 3}},
    };
    for (const auto& each : cases) EXPECT_EQ(graphemeClusterEnds(each.text), each.ends) << each.what;
}

TEST(ScriptRuns, AreSingleClustersInTheScriptOfTheirLetter) {
    // Neighbouring clusters of one script stay separate runs, as a and b show. The vowel mark goes
    // with its Arabic letter, bytes 4 to 8; a leading mark and an invalid byte have no letter to
    // follow.
    TervynSkUnicodeHbScriptRunIterator runs("\u0301ab\u0645\u064E\xFF");
    std::vector<std::pair<size_t, ScriptTag>> found;
    while (!runs.atEnd()) {
        runs.advance();
        found.emplace_back(runs.endOfCurrentRun(), runs.currentScript());
    }
    const auto run = [](size_t end, const char* script) { return std::pair(end, scriptTag(script)); };
    EXPECT_THAT(found, ElementsAre(run(2, "Zyyy"), run(3, "Latn"), run(4, "Latn"), run(8, "Arab"), run(9, "Zyyy")));
}

TEST(SpannedStrings, ArabicRunsCarryTheirJoiningContext) {
    const SpannedString string(u"\u0628\u0628\u0628\U0001F600");
    ASSERT_EQ(string.runs().size(), 4u);
    // The run spans all three letters as context (start 0, length 3) but owns just the one at
    // offset 1. Its key differs from the first run's although the letter is the same.
    const TextRun& middle = string.runs()[1];
    EXPECT_EQ(std::tuple(middle.start, middle.length, middle.offset, middle.ownLength, middle.flags),
              std::tuple(0, 3, 1, 1, 7));
    EXPECT_NE(middle.key(), string.runs()[0].key());
    EXPECT_EQ(string.runs()[3].flags, 0);
    EXPECT_EQ(string.runs()[3].key(), 0x1F600u);
}

TEST(SpannedStrings, AreOrderedVisuallyLineByLine) {
    const auto starts = [](const std::u16string& text) {
        const SpannedString string(text);
        std::vector<int32_t> result;
        // Joined runs share their start, so the offset is needed to tell them apart.
        for (const TextRun* run : string.visualOrder()) result.push_back(run->start + run->offset);
        return result;
    };
    EXPECT_THAT(starts(u"a\u05D0\u05D1\r\nb"), ElementsAre(0, 2, 1, 3, 5));
    EXPECT_THAT(starts(u"\u0628\u0628\u0628\n"), ElementsAre(2, 1, 0, 3));
    EXPECT_THAT(starts(u""), ElementsAre());
}

TEST(Utf8, LengthsRefuseMalformedText) {
    EXPECT_EQ(Utf8Length("a\xC3\xA9"), 3);
    // A lone continuation byte, a value above U+10FFFF, a sequence cut short, a lead byte before a
    // blank, and a five-byte form.
    for (const char* malformed : {"\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xC3 ", "\xF8\x80\x80\x80\x80"}) {
        EXPECT_EQ(Utf8Length(malformed), -1);
    }
    EXPECT_EQ(Utf16Length("a\U0001F600"), 3);
    EXPECT_EQ(Utf16Length("\xE2\x82"), -1);
    EXPECT_EQ(Utf8Decode("\xE2\x82\xAC", 3), U'\u20AC');
}

}  // namespace
}  // namespace tervyn::test
