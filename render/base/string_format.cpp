/*
 * Wraps variadic formatting and UTF-32 conversion, each returning a string of its own.
 */
#include "render/base/string_format.h"

#include "platform/text.h"
#include "render/base/utf_conversion.h"

namespace tervyn {

std::string StringFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::optional<std::u16string> Utf32ToUtf16(std::u32string_view text) {
    // Two units per code point is the most UTF-16 needs, so the buffer cannot run full.
    std::u16string units(2 * text.size(), u'\0');
    const char32_t* source = text.data();
    char16_t* end = units.data();
    if (convertUtf32ToUtf16(source, source + text.size(), end, end + units.size(), false) != UtfStatus::Done) {
        return std::nullopt;
    }
    // The converter moved `end` past the last unit written.
    units.resize(static_cast<size_t>(end - units.data()));
    return units;
}

}  // namespace tervyn
