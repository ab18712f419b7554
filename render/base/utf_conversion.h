#pragma once

namespace tervyn {

enum class UtfStatus { Done = 0, DestinationFull = 2, InvalidSource = 3 };

// Advances both cursors over what it converted. When lenient, invalid code points become U+FFFD.
// Otherwise a surrogate stops the conversion and a value above U+10FFFF is left out.
UtfStatus convertUtf32ToUtf16(const char32_t*& source, const char32_t* sourceEnd, char16_t*& destination,
                              char16_t* destinationEnd, bool lenient);

}  // namespace tervyn
