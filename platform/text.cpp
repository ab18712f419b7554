/*
 * Formats and reads numbers with a decimal point and compares texts without ASCII case, whatever
 * the host's locale. Formatting switches the calling thread to a shared "C" locale and back;
 * parsing needs no switch, since `from_chars` ignores the locale.
 */
#include "platform/text.h"

#include <charconv>
#include <cstdio>

namespace tervyn {
namespace {

locale_t neutralLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    text = trimmed(text);
    // `from_chars` takes a minus sign but no plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    Number number{};
    // What follows the number is ignored, so "12px" gives 12; a number out of range gives nothing.
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) return std::nullopt;
    return number;
}

char toLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// Keeps the thread's former locale for the destructor, which must therefore run on the same
// thread.
NeutralLocale::NeutralLocale() : previous_(uselocale(neutralLocale())) {}

NeutralLocale::~NeutralLocale() {
    uselocale(previous_);
}

std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::string formatTextV(const char* format, va_list arguments) {
    if (!format) return {};
    const NeutralLocale locale;
    va_list measured;
    // Measuring uses up an argument list, so it works on a copy and the original remains for the
    // writing.
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    std::string text(std::max(length, 0), '\0');
    // The extra byte is the string's own terminator, which is overwritten with the same zero.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::optional<double> parseDouble(std::string_view text) {
    return parseNumber<double>(text);
}

std::optional<int64_t> parseInteger(std::string_view text) {
    return parseNumber<int64_t>(text);
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // The result points into the caller's text and must not outlive it.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string lowerCaseAscii(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), toLowerAscii);
    return lower;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, toLowerAscii, toLowerAscii);
}

}  // namespace tervyn
