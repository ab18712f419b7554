/*
 * Runs the converter over short texts and checks its status, how far it read and what it wrote,
 * since it moves both pointers.
 */
#include "render/base/utf_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tervyn::test {
namespace {

TEST(UtfConversion, StopsWhereItCannotGoOn) {
    // With room for 2, the pair for U+1F600 does not fit after the a and is not split. Strict mode
    // stops before a lone surrogate, but passes over 0x110000 and reports it at the end; lenient
    // mode writes U+FFFD for both.
    const struct {
        std::u32string source;
        size_t room;
        bool lenient;
        UtfStatus status;
        ptrdiff_t consumed;
        std::u16string written;
    } cases[] = {
        {U"a\U0001F600", 3, false, UtfStatus::Done, 2, u"a\U0001F600"},
        {U"a\U0001F600", 2, false, UtfStatus::DestinationFull, 1, u"a"},
        {{U'a', 0xD800, U'b'}, 3, false, UtfStatus::InvalidSource, 1, u"a"},
        {{U'a', 0x110000, U'b'}, 3, false, UtfStatus::InvalidSource, 3, u"ab"},
        {{0xD800, 0x110000, U'b'}, 3, true, UtfStatus::Done, 3, u"\uFFFD\uFFFDb"},
    };
    for (const auto& [source, room, lenient, status, consumed, written] : cases) {
        std::vector<char16_t> buffer(room);
        const char32_t* from = source.data();
        char16_t* to = buffer.data();
        EXPECT_EQ(convertUtf32ToUtf16(from, from + source.size(), to, to + room, lenient), status);
        EXPECT_EQ(from - source.data(), consumed);
        EXPECT_EQ(std::u16string(buffer.data(), to), written);
    }
}

}  // namespace
}  // namespace tervyn::test
