/*
 * Splits UTF-16 text into grapheme clusters, the units a reader sees as one character, by
 * Unicode's break rules with some changes of its own. graphemeClusterEnds asks isGraphemeBoundary
 * about each index in turn. That decodes the code points on both sides, classifies them with
 * tailoredGraphemeBreak and tries the rules in order, looking further back only for joined
 * pictographs and flags. Indexes are UTF-16 code units throughout.
 */
#include "text/unicode/grapheme.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <utility>

namespace tervyn {
namespace {

// Directional marks and controls are not among them: each is a cluster of its own, with its own embedding level.
constexpr std::array<std::pair<char32_t, char32_t>, 5> kExtendingFormatRanges{{
    {0x00AD, 0x00AD},
    {0x180E, 0x180E},
    {0x200B, 0x200B},
    {0xFEFF, 0xFEFF},
    {0xE0000, 0xE007F},
}};

// Viramas that only silence a vowel and never form a conjunct.
constexpr std::array<char32_t, 16> kPureKillers{0x0E3A, 0x0E4E, 0x0F84, 0x103A, 0x1714, 0x1734,  0x17D1,  0x1BAA,
                                                0x1BF2, 0x1BF3, 0xA806, 0xA953, 0xABED, 0x11134, 0x112EA, 0x1172B};

constexpr char32_t kThaiSaraAm = 0x0E33;
constexpr uint8_t kViramaClass = 9;
constexpr size_t kIndicatorLookBack = 1000;
constexpr size_t kUnitsPerFlag = 4;

// The code point that ends at `index`, which moves to its start.
char32_t stepBack(std::u16string_view text, size_t& index) {
    UChar32 value = 0;
    U16_PREV(text.data(), 0, index, value);
    return static_cast<char32_t>(value);
}

// index is a copy, so the advance that U16_NEXT makes does not reach the caller.
char32_t codePointAt(std::u16string_view text, size_t index) {
    UChar32 value = 0;
    U16_NEXT(text.data(), index, text.size(), value);
    return static_cast<char32_t>(value);
}

bool isPictographic(char32_t codePoint) {
    return u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool isControl(UGraphemeClusterBreak kind) {
    return kind == U_GCB_CONTROL || kind == U_GCB_CR || kind == U_GCB_LF;
}

// A syllable may be spelled with separate letters: U+1100, U+1161 and U+11A8 are L, V and T, and
// both steps, L to V and V to T, continue it.
bool continuesHangulSyllable(UGraphemeClusterBreak before, UGraphemeClusterBreak after) {
    switch (before) {
        case U_GCB_L: return after == U_GCB_L || after == U_GCB_V || after == U_GCB_LV || after == U_GCB_LVT;
        case U_GCB_LV:
        case U_GCB_V: return after == U_GCB_V || after == U_GCB_T;
        case U_GCB_LVT:
        case U_GCB_T: return after == U_GCB_T;
        default: return false;
    }
}

// Skips extending characters such as U+FE0F to find what the joiner is attached to. In U+1F468
// U+200D U+1F469 that is U+1F468, a pictograph, so the sequence holds together; after a plain
// letter it would not.
bool joinerFollowsPictograph(std::u16string_view text, size_t joinerStart) {
    for (size_t index = joinerStart; index > 0;) {
        const char32_t codePoint = stepBack(text, index);
        if (tailoredGraphemeBreak(codePoint) != U_GCB_EXTEND) {
            return isPictographic(codePoint);
        }
    }
    return false;
}

// Where the run of regional indicators that includes the one at `start` begins.
size_t firstIndicator(std::u16string_view text, size_t start) {
    const size_t limit = start - std::min(start, kIndicatorLookBack);
    for (size_t index = start; index > limit; start = index) {
        if (tailoredGraphemeBreak(stepBack(text, index)) != U_GCB_REGIONAL_INDICATOR) {
            // Leaves before start takes the new index, so start stays on the last indicator that
            // was found.
            break;
        }
    }
    return start;
}

// In U+0915 U+094D U+0937 the virama U+094D has class 9 and a letter follows, so all three form
// one cluster. The binary search needs kPureKillers to stay in ascending order.
bool formsConjunct(char32_t before, char32_t after) {
    return u_getCombiningClass(static_cast<UChar32>(before)) == kViramaClass &&
           !std::ranges::binary_search(kPureKillers, before) &&
           u_charType(static_cast<UChar32>(after)) == U_OTHER_LETTER;
}

}  // namespace

UGraphemeClusterBreak tailoredGraphemeBreak(char32_t codePoint) {
    // These ranges must be checked before the property: Unicode counts U+200B as a control, which
    // would be split off on both sides, while here it stays with the character before it.
    for (const auto& [first, last] : kExtendingFormatRanges) {
        if (codePoint >= first && codePoint <= last) {
            return U_GCB_EXTEND;
        }
    }
    // Unicode classes this vowel as a spacing mark, which would join it to the consonant before
    // it. As U_GCB_OTHER it starts a cluster of its own.
    if (codePoint == kThaiSaraAm) {
        return U_GCB_OTHER;
    }
    return static_cast<UGraphemeClusterBreak>(
        u_getIntPropertyValue(static_cast<UChar32>(codePoint), UCHAR_GRAPHEME_CLUSTER_BREAK));
}

bool isGraphemeBoundary(std::u16string_view text, size_t index) {
    if (index == 0 || index >= text.size()) {
        return true;
    }
    // An index between the two halves of a surrogate pair is no boundary, while an unpaired trail
    // unit starts a cluster.
    if (U16_IS_TRAIL(text[index])) {
        return !U16_IS_LEAD(text[index - 1]);
    }
    size_t previousStart = index;
    const char32_t previous = stepBack(text, previousStart);
    const char32_t next = codePointAt(text, index);
    const UGraphemeClusterBreak before = tailoredGraphemeBreak(previous);
    const UGraphemeClusterBreak after = tailoredGraphemeBreak(next);

    // Has to come before the rules for extending characters, so that a combining mark after a line
    // feed does not attach to it. CR followed by LF is the one pair with a control that holds
    // together.
    if (isControl(before) || isControl(after)) {
        return before != U_GCB_CR || after != U_GCB_LF;
    }
    if (continuesHangulSyllable(before, after) || before == U_GCB_PREPEND || after == U_GCB_EXTEND ||
        after == U_GCB_SPACING_MARK || after == U_GCB_ZWJ) {
        return false;
    }
    if (before == U_GCB_ZWJ && isPictographic(next) && joinerFollowsPictograph(text, previousStart)) {
        return false;
    }
    if (before == U_GCB_REGIONAL_INDICATOR && after == U_GCB_REGIONAL_INDICATOR) {
        // A flag is two indicators of two units each. With four indicators from index 0, index 4
        // gives 4 % 4 = 0 and is a boundary, while 2 and 6 leave 2 and fall inside a flag.
        return (index - firstIndicator(text, previousStart)) % kUnitsPerFlag == 0;
    }
    return !formsConjunct(previous, next);
}

std::vector<size_t> graphemeClusterEnds(std::u16string_view text) {
    std::vector<size_t> ends;
    // Starts at 1 because no cluster ends at 0, so empty text gives an empty list. Otherwise the
    // last entry is the length: "a\r\n" gives 1 and 3.
    for (size_t index = 1; index <= text.size(); ++index) {
        if (isGraphemeBoundary(text, index)) {
            ends.push_back(index);
        }
    }
    return ends;
}

}  // namespace tervyn
