/*
 * Converts between UTF-8, UTF-16 and code points and builds tables that lead from units back to
 * bytes. UTF-8 is read in two ways: the conversions and tables decode through ICU, which detects
 * malformed sequences, while the length and counting functions step by what the lead byte
 * announces. The two can therefore count malformed bytes differently.
 */
#include "text/unicode/utf.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace tervyn {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kLastSingleUnit = 0xFFFF;
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr size_t kLongestSequence = 4;

bool isContinuation(char byte) {
    return (static_cast<uint8_t>(byte) & 0xC0) == 0x80;
}

// The length that a lead byte announces; 1 for ASCII and for a stray continuation byte.
size_t announcedLength(char lead) {
    // Counts the leading one bits: 0xE2 is 11100010, hence 3. Bytes from 0xF8 up give 5 to 8, more
    // than Utf8Decode takes.
    return static_cast<size_t>(std::max(1, std::countl_one(static_cast<uint8_t>(lead))));
}

// Reads the sequence at `offset` and moves past it.
char32_t nextCodePoint(std::string_view text, size_t& offset) {
    UChar32 value = 0;
    U8_NEXT(text.data(), offset, text.size(), value);
    return value < 0 ? kInvalidCodePoint : static_cast<char32_t>(value);
}

std::vector<size_t> unitOffsets(std::string_view text, bool pairsCountTwice) {
    std::vector<size_t> offsets;
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        const char32_t value = nextCodePoint(text, offset);
        if (value == kInvalidCodePoint) {
            return offsets;
        }
        // "a" followed by a four-byte emoji gives 0, 1, 5 by code point and 0, 1, 1, 5 by UTF-16
        // unit.
        offsets.insert(offsets.end(), pairsCountTwice && value > kLastSingleUnit ? 2 : 1, start);
    }
    offsets.push_back(text.size());
    return offsets;
}

}  // namespace

int Utf8Length(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    for (size_t offset = 0; offset < text.size();) {
        const size_t length = announcedLength(text[offset]);
        const std::string_view sequence = text.substr(offset, length);
        // The size test must come before the decoding, which reads `length` bytes unchecked. The
        // last test refuses values past Unicode's range: F4 90 80 80 decodes to 0x110000.
        if (isContinuation(sequence.front()) || length > kLongestSequence || sequence.size() < length ||
            !std::all_of(sequence.begin() + 1, sequence.end(), isContinuation) ||
            Utf8Decode(sequence.data(), length) > kLastCodePoint) {
            return -1;
        }
        offset += length;
    }
    return static_cast<int>(text.size());
}

char32_t Utf8Decode(const char* bytes, size_t length) {
    if (length < 1 || length > kLongestSequence) {
        return kLastSingleUnit;
    }
    char32_t value = static_cast<uint8_t>(bytes[0]);
    if (length > 1) {
        // Strips the length marker from the lead byte, leaving 5, 4 or 3 bits for lengths 2, 3 and
        // 4. E2 82 AC starts as 2, then becomes 0x82 and 0x20AC.
        value &= 0x7Fu >> length;
    }
    for (size_t i = 1; i < length; ++i) {
        value = value << 6 | (static_cast<uint8_t>(bytes[i]) & 0x3Fu);
    }
    return value;
}

int Utf16Length(std::string_view text) {
    int units = 0;
    for (size_t offset = 0; offset < text.size();) {
        // A lead byte that announces more than four bytes is taken as four, the longest Utf8Decode
        // reads.
        const size_t length = std::min(announcedLength(text[offset]), kLongestSequence);
        if (length > text.size() - offset) {
            return -1;
        }
        units += Utf8Decode(text.data() + offset, length) > kLastSingleUnit ? 2 : 1;
        offset += length;
    }
    return units;
}

size_t codePointCount(std::string_view text) {
    size_t count = 0;
    // The step may pass the end, which stops the loop; a sequence cut short still counts as one.
    for (size_t offset = 0; offset < text.size(); offset += announcedLength(text[offset])) {
        ++count;
    }
    return count;
}

Utf16Text toUtf16(std::string_view text) {
    Utf16Text result;
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        const char32_t value = nextCodePoint(text, offset);
        if (value == kInvalidCodePoint) {
            result.units.push_back(kReplacementCharacter);
        } else if (value <= kLastSingleUnit) {
            result.units.push_back(static_cast<char16_t>(value));
        } else {
            result.units.push_back(U16_LEAD(value));
            result.units.push_back(U16_TRAIL(value));
        }
        result.byteOffsets.resize(result.units.size(), start);
    }
    result.byteOffsets.push_back(text.size());
    return result;
}

std::u32string toCodePoints(std::u16string_view text) {
    std::u32string result;
    for (size_t index = 0; index < text.size();) {
        UChar32 value = 0;
        U16_NEXT(text.data(), index, text.size(), value);
        result.push_back(static_cast<char32_t>(value));
    }
    return result;
}

std::vector<size_t> codePointOffsets(std::string_view text) {
    return unitOffsets(text, false);
}

std::vector<size_t> utf16Offsets(std::string_view text) {
    return unitOffsets(text, true);
}

size_t characterStart(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    // At the text's end there is no byte to look at, so that offset stays. In "a" followed by E2
    // 82 AC, offset 3 goes back to 1.
    while (offset > 0 && offset < text.size() && isContinuation(text[offset])) {
        --offset;
    }
    return offset;
}

}  // namespace tervyn
