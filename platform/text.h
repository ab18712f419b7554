// Texts and numbers, whatever locale the host has set. All texts are UTF-8.
#pragma once

#include <locale.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tervyn {

// Puts the calling thread into the "C" locale while it lives, so that numbers are read and written with a decimal
// point whatever locale the host has set.
class NeutralLocale {
public:
    NeutralLocale();
    NeutralLocale(const NeutralLocale&) = delete;
    NeutralLocale& operator=(const NeutralLocale&) = delete;
    ~NeutralLocale();

private:
    locale_t previous_;
};

[[gnu::format(printf, 1, 2)]] std::string formatText(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string formatTextV(const char* format, va_list arguments);

// The number that starts the text, after blanks; nothing when there is none.
std::optional<double> parseDouble(std::string_view text);
std::optional<int64_t> parseInteger(std::string_view text);

std::string_view trimmed(std::string_view text);
std::string lowerCaseAscii(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The text of a fixed-size field, which need not be terminated.
template <size_t N>
std::string_view fieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// Fills a fixed-size field with a terminated text. False, and nothing changes, when the text does not fit.
template <size_t N>
bool setFieldText(char (&field)[N], std::string_view text) {
    if (text.size() >= N) return false;
    std::fill(std::copy(text.begin(), text.end(), field), field + N, '\0');
    return true;
}

}  // namespace tervyn
