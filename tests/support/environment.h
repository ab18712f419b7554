// Settings that a run of the tests may be given in its environment, to run longer or replay other cases.
#pragma once

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tervyn::test {

// The number that the variable `name` holds, else `fallback`. A text that is no whole number of that type, or one
// that `acceptable` refuses, throws, so that a mistyped setting never runs the default unnoticed.
template <typename Number, typename Acceptable>
Number numberFromEnvironment(const char* name, Number fallback, Acceptable acceptable) {
    const char* text = std::getenv(name);
    if (!text) return fallback;
    Number value{};
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || !acceptable(value))
        throw std::invalid_argument(std::string(name) + " holds no number that a run can take");
    return value;
}

}  // namespace tervyn::test
