#pragma once

#include <string_view>

namespace tervyn {

bool isWhiteSpace(char32_t codePoint);

// Whether the character ends its line whatever the width.
bool isHardLineBreak(char32_t codePoint);

bool isControlCharacter(char32_t codePoint);

// Joiners, variation selectors and the like, which a font need not have a glyph for.
bool isIgnorable(char32_t codePoint);

// Whether the character stands upright in vertical text instead of lying on its side.
bool staysUpright(char32_t codePoint);

// Whether a grapheme cluster is, or is built like, an emoji.
bool isEmojiCluster(std::u32string_view cluster);

}  // namespace tervyn
