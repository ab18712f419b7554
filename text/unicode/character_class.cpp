/*
 * Answers questions about single characters from ICU's property tables, with a few code points
 * added by hand where the tables are not enough for layout. isEmojiCluster builds on marksEmoji,
 * which looks at each character together with the one after it.
 */
#include "text/unicode/character_class.h"

#include <unicode/uchar.h>

namespace tervyn {
namespace {

constexpr char32_t kNextLine = 0x0085;
constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;
constexpr char32_t kFirstQuotationMark = 0x2018;
constexpr char32_t kLastQuotationMark = 0x201F;
constexpr char32_t kFullWidthColon = 0xFF1A;
constexpr char32_t kFullWidthSemicolon = 0xFF1B;
constexpr char32_t kFirstSymbol = 0x2000;
constexpr char32_t kLastBasicCodePoint = 0xFFFF;

bool has(char32_t codePoint, UProperty property) {
    return u_hasBinaryProperty(static_cast<UChar32>(codePoint), property);
}

bool marksEmoji(char32_t codePoint, char32_t next) {
    const bool selected = has(next, UCHAR_VARIATION_SELECTOR);
    // Digits have the emoji property too, so a character up to U+FFFF needs a variation selector
    // after it: a lone "1" is text, while "1" before U+FE0F counts. U+1F600 counts by itself.
    if (has(codePoint, UCHAR_EMOJI)) {
        if (selected || codePoint > kLastBasicCodePoint) {
            return true;
        }
    } else if (has(codePoint, UCHAR_EMOJI_COMPONENT) && (selected || codePoint > kFirstSymbol)) {
        // Reached by U+200D, for example: the zero-width joiner is a component above U+2000, so it
        // marks its cluster without a selector.
        return true;
    }
    return has(codePoint, UCHAR_EMOJI_MODIFIER) || has(codePoint, UCHAR_EMOJI_MODIFIER_BASE) ||
           has(codePoint, UCHAR_EMOJI_PRESENTATION) ||
           (has(codePoint, UCHAR_REGIONAL_INDICATOR) && has(next, UCHAR_REGIONAL_INDICATOR));
}

}  // namespace

bool isWhiteSpace(char32_t codePoint) {
    return has(codePoint, UCHAR_WHITE_SPACE);
}

bool isHardLineBreak(char32_t codePoint) {
    // The range takes in line feed, vertical tab, form feed and carriage return.
    return (codePoint >= U'\n' && codePoint <= U'\r') || codePoint == kNextLine || codePoint == kLineSeparator ||
           codePoint == kParagraphSeparator;
}

bool isControlCharacter(char32_t codePoint) {
    return u_charType(static_cast<UChar32>(codePoint)) == U_CONTROL_CHAR;
}

bool isIgnorable(char32_t codePoint) {
    return has(codePoint, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool staysUpright(char32_t codePoint) {
    const auto value = static_cast<UChar32>(codePoint);
    const int32_t orientation = u_getIntPropertyValue(value, UCHAR_VERTICAL_ORIENTATION);
    // The property lays digits such as "7" on their side, so they are let through separately, like
    // the quotation marks and full-width forms that follow.
    return orientation == U_VO_UPRIGHT || orientation == U_VO_TRANSFORMED_UPRIGHT || u_isdigit(value) ||
           (codePoint >= kFirstQuotationMark && codePoint <= kLastQuotationMark) || codePoint == kFullWidthColon ||
           codePoint == kFullWidthSemicolon;
}

bool isEmojiCluster(std::u32string_view cluster) {
    for (size_t i = 0; i < cluster.size(); ++i) {
        // The last character is paired with 0, which is neither a selector nor a regional
        // indicator. An empty cluster gives false.
        if (marksEmoji(cluster[i], i + 1 < cluster.size() ? cluster[i + 1] : 0)) {
            return true;
        }
    }
    return false;
}

}  // namespace tervyn
