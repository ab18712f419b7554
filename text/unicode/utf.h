#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tervyn {

// Stands for bytes that are not a UTF-8 sequence.
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Bytes of `text` before its first NUL, or -1 when they are not UTF-8.
int Utf8Length(std::string_view text);

// The code point of one sequence of `length` bytes (1 to 4), or 0xFFFF for another length.
char32_t Utf8Decode(const char* bytes, size_t length);

// UTF-16 units that `text` needs, or -1 when its last sequence is cut short.
int Utf16Length(std::string_view text);

// Code points of `text`, counted by their lead bytes.
size_t codePointCount(std::string_view text);

// A text as UTF-16, with the way back to its bytes.
struct Utf16Text {
    std::u16string units;
    // Byte offset of each unit (both halves of a pair have the same), then the byte length.
    std::vector<size_t> byteOffsets;
};

// Malformed bytes become U+FFFD, so every byte belongs to some unit.
Utf16Text toUtf16(std::string_view text);

// The code points of `text`; a lone surrogate stands for itself.
std::u32string toCodePoints(std::u16string_view text);

// Byte offset of each code point, then the byte length. Malformed bytes end the table early, without the length.
std::vector<size_t> codePointOffsets(std::string_view text);

// The same for each UTF-16 unit.
std::vector<size_t> utf16Offsets(std::string_view text);

// `offset`, at most the text's length, moved back to the start of the character it falls in.
size_t characterStart(std::string_view text, size_t offset);

}  // namespace tervyn
