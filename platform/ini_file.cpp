/*
 * Finds a value by reading the whole file on each call and scanning it line by line, so the first
 * match wins and nothing is kept between calls.
 */
#include "platform/ini_file.h"

#include <sstream>

#include "platform/files.h"
#include "platform/text.h"

namespace tervyn {

std::optional<std::string> readIniValue(const std::string& path, std::string_view section, std::string_view key) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string text = readFile(path).value_or("");
    std::istringstream lines(text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0));
    bool inSection = false;
    for (std::string rawLine; std::getline(lines, rawLine);) {
        const std::string_view line = trimmed(rawLine);
        if (line.starts_with('[')) {
            // Without a closing bracket the length is huge and `substr` stops at the line's end,
            // so "[Main" still opens Main.
            inSection = equalsIgnoringCase(trimmed(line.substr(1, line.find(']') - 1)), section);
            continue;
        }
        const size_t equals = line.find('=');
        if (inSection && equals != std::string_view::npos && equalsIgnoringCase(trimmed(line.substr(0, equals)), key)) {
            // Only the first equals sign splits: "a=b=c" gives "b=c" for a.
            return std::string(trimmed(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

}  // namespace tervyn
