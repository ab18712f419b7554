/*
 * Compares style ranges, measures text and turns ranges of any encoding into byte ranges.
 * `normalizeRanges` runs them through one converter, then sorts and trims them until none overlap.
 */
#include "text/label/style_range.h"

#include <algorithm>

#include "text/unicode/utf.h"

namespace tervyn {

bool StyleRange::operator==(const StyleRange& other) const {
    // A null style equals only another null style.
    const bool sameStyle = style && other.style ? style->equals(other.style.get()) : style == other.style;
    return sameStyle && start == other.start && end == other.end && encoding == other.encoding;
}

std::optional<size_t> textLength(std::string_view text, RangeEncoding encoding) {
    if (encoding == RangeEncoding::CodePoints) {
        return codePointCount(text);
    }
    const int length = encoding == RangeEncoding::Utf16Units ? Utf16Length(text) : Utf8Length(text);
    return length < 0 ? std::nullopt : std::optional(static_cast<size_t>(length));
}

TextRange RangeConverter::toBytes(size_t start, size_t end, RangeEncoding encoding) {
    if (start >= end) {
        return {};
    }
    // Builds an offset table on first use and keeps it for later ranges. As `start` is below
    // `end`, checking `end` covers both: with offsets {0, 1, 3}, units 1 to 2 become bytes 1 to 3.
    const auto through = [&](std::vector<size_t>& offsets, auto makeOffsets) {
        if (offsets.empty()) {
            offsets = makeOffsets(text_);
        }
        return end < offsets.size() ? TextRange{offsets[start], offsets[end]} : TextRange{};
    };
    switch (encoding) {
        case RangeEncoding::Utf16Units: return through(utf16Offsets_, utf16Offsets);
        case RangeEncoding::CodePoints: return through(codePointOffsets_, codePointOffsets);
        default:
            return end <= text_.size() ? TextRange{characterStart(text_, start), characterStart(text_, end)}
                                       : TextRange{};
    }
}

std::vector<StyleRange> normalizeRanges(std::span<const StyleRange> ranges, std::string_view text) {
    RangeConverter converter(text);
    std::vector<StyleRange> result;
    for (const StyleRange& range : ranges) {
        const TextRange bytes = converter.toBytes(range.start, range.end, range.encoding);
        result.push_back({range.style, bytes.start, bytes.end});
    }
    // Stable, so of two ranges with the same start the one listed first keeps the shared text.
    std::ranges::stable_sort(result, {}, &StyleRange::start);
    size_t covered = 0;
    for (StyleRange& range : result) {
        range.start = std::max(range.start, covered);
        // The maximum keeps a nested range from lowering the mark: 0–5, 3–8 and 4–5 become 0–5,
        // 5–8 and a reversed 8–5, which is erased below.
        covered = std::max(covered, range.end);
    }
    std::erase_if(result, [](const StyleRange& range) { return range.start >= range.end; });
    return result;
}

}  // namespace tervyn
