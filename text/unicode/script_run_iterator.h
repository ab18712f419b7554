#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/unicode/utf.h"

namespace tervyn {

// A four-letter ISO 15924 script code, first letter in the top byte.
using ScriptTag = uint32_t;

constexpr ScriptTag scriptTag(std::string_view code) {
    ScriptTag tag = 0;
    for (const char letter : code) {
        tag = tag << 8 | static_cast<uint8_t>(letter);
    }
    return tag;
}

// Cuts a text into shaping runs of exactly one grapheme cluster, so that no ligature or kerning pair ties two
// letters together and each can be animated by itself.
class TervynSkUnicodeHbScriptRunIterator {
public:
    explicit TervynSkUnicodeHbScriptRunIterator(std::string_view utf8, ScriptTag initialScript = scriptTag("Zzzz"));

    bool atEnd() const { return nextCluster_ == clusterEnds_.size(); }
    // Moves on to the next cluster; not allowed at the end.
    void advance();

    // Byte offset past the current cluster.
    size_t endOfCurrentRun() const { return text_.byteOffsets[unitEnd_]; }
    // UTF-16 index past the current cluster.
    size_t unitEndOfCurrentRun() const { return unitEnd_; }
    const std::u32string& currentCodePoints() const { return codePoints_; }
    ScriptTag currentScript() const { return script_; }
    const std::u16string& units() const { return text_.units; }

private:
    Utf16Text text_;
    std::vector<size_t> clusterEnds_;
    size_t nextCluster_ = 0;
    size_t unitEnd_ = 0;
    std::u32string codePoints_;
    ScriptTag script_;
};

}  // namespace tervyn
