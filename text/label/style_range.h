#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "render/base/ref_counted.h"
#include "text/paragraph/text_range.h"
#include "text/style/label_text_style.h"

namespace tervyn {

// What the offsets of a range count.
enum class RangeEncoding : int32_t { Utf8Bytes, Utf16Units, CodePoints };

inline constexpr size_t kNoTextOffset = std::numeric_limits<size_t>::max();

// A stretch of a label's text with a style of its own; the end is exclusive.
struct StyleRange {
    AutoPtr<LabelTextStyle> style;
    size_t start = kNoTextOffset;
    size_t end = kNoTextOffset;
    RangeEncoding encoding = RangeEncoding::Utf8Bytes;

    // Styles are compared by what they draw.
    bool operator==(const StyleRange& other) const;
};

// The length of `text` in the encoding's units; nothing when the text is malformed.
std::optional<size_t> textLength(std::string_view text, RangeEncoding encoding);

// Turns ranges of any encoding into byte ranges of one text, which must outlive it.
class RangeConverter {
public:
    explicit RangeConverter(std::string_view text) : text_(text) {}

    // An offset inside a character moves to its start. Empty for a range that is reversed or leaves the text.
    TextRange toBytes(size_t start, size_t end, RangeEncoding encoding);

private:
    std::string_view text_;
    std::vector<size_t> utf16Offsets_;
    std::vector<size_t> codePointOffsets_;
};

// The ranges in bytes and in order, none empty, each trimmed to begin where those before it have ended.
std::vector<StyleRange> normalizeRanges(std::span<const StyleRange> ranges, std::string_view text);

}  // namespace tervyn
