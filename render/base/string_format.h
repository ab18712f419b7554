#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tervyn {

// printf into a string of any length, whatever the locale. A formatting error gives the empty string.
[[gnu::format(printf, 1, 2)]] std::string StringFormat(const char* format, ...);

// Strict conversion: nothing for a surrogate or a code point above U+10FFFF.
std::optional<std::u16string> Utf32ToUtf16(std::u32string_view text);

}  // namespace tervyn
