#pragma once

#include <unicode/uchar.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace tervyn {

// The grapheme-break class of a code point. Unlike in plain Unicode, invisible format characters other than the
// directional controls extend the cluster before them, and the Thai vowel SARA AM stands alone.
UGraphemeClusterBreak tailoredGraphemeBreak(char32_t codePoint);

// Whether a cluster boundary lies before unit `index`. Consonants joined by a virama are one cluster.
bool isGraphemeBoundary(std::u16string_view text, size_t index);

// The index past each cluster of `text`, ascending.
std::vector<size_t> graphemeClusterEnds(std::u16string_view text);

}  // namespace tervyn
