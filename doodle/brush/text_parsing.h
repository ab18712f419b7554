#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tervyn {

// The pieces between delimiters, empty ones included; a delimiter at the very end adds no piece.
std::vector<std::string> splitString(std::string_view text, char delimiter);

// The decimal integer that `text` starts with, saturated; 0 when there is none.
int32_t leadingInt32(std::string_view text);

}  // namespace tervyn
