#include "render/base/string_format.h"

#include <cstdio>

#include "render/base/utf_conversion.h"

namespace tervyn {
namespace {

constexpr size_t kFirstTryLength = 512;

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
    std::u16string units(2 * text.size(), u'\0');
    const char32_t* source = text.data();
    char16_t* end = units.data();
    if (convertUtf32ToUtf16(source, source + text.size(), end, end + units.size(), false) != UtfStatus::Done) {
        return std::nullopt;
    }
    units.resize(static_cast<size_t>(end - units.data()));
    return units;
}

}  // namespace tervyn
