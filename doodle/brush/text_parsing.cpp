/*
 * Splits text at a delimiter and reads whole numbers from text.
 */
#include "doodle/brush/text_parsing.h"

#include <algorithm>

#include "platform/text.h"

namespace tervyn {

std::vector<std::string> splitString(std::string_view text, char delimiter) {
    std::vector<std::string> pieces;
    for (size_t start = 0; start < text.size();) {
        // Without a further delimiter the piece runs to the end, and the next start lies past it.
        const size_t end = std::min(text.find(delimiter, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

int32_t leadingInt32(std::string_view text) {
    // Clamps in 64 bits before narrowing: "3000000000" gives 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(parseInteger(text).value_or(0), INT32_MIN, INT32_MAX));
}

}  // namespace tervyn
