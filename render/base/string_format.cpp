#include "render/base/string_format.h"

#include <cstdio>

namespace tervyn {
namespace {

constexpr size_t kFirstTryLength = 512;

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateRange = 0x400;

}  // namespace

std::string StringFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatArguments(format, arguments);
    va_end(arguments);
    return text;
}

std::string formatArguments(const char* format, va_list arguments) {
    std::string text(kFirstTryLength, '\0');
    va_list firstTry;
    va_copy(firstTry, arguments);
    const int length = std::vsnprintf(text.data(), text.size() + 1, format, firstTry);
    va_end(firstTry);
    if (length < 0) return {};

    text.resize(static_cast<size_t>(length));
    if (text.size() > kFirstTryLength) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::optional<std::u16string> Utf32ToUtf16(std::u32string_view text) {
    std::u16string units;
    for (const char32_t code : text) {
        if (code > kLastCodePoint || (code >= kHighSurrogates && code <= kLastSurrogate)) return std::nullopt;
        if (code < kFirstSupplementary) {
            units += static_cast<char16_t>(code);
        } else {
            units += static_cast<char16_t>(kHighSurrogates + (code - kFirstSupplementary) / kSurrogateRange);
            units += static_cast<char16_t>(kLowSurrogates + (code - kFirstSupplementary) % kSurrogateRange);
        }
    }
    return units;
}

}  // namespace tervyn
