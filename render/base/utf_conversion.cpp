/*
 * Converts UTF-32 to UTF-16 between caller-owned buffers, advancing both pointers so that the
 * caller sees how far it came.
 */
#include "render/base/utf_conversion.h"

namespace tervyn {
namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

UtfStatus convertUtf32ToUtf16(const char32_t*& source, const char32_t* sourceEnd, char16_t*& destination,
                              char16_t* destinationEnd, bool lenient) {
    UtfStatus status = UtfStatus::Done;
    for (; source < sourceEnd; ++source) {
        // Checked before reading, so `source` stays on the first code point not yet converted.
        if (destination >= destinationEnd) return UtfStatus::DestinationFull;
        const char32_t code = *source;
        const bool isSurrogate = code >= kHighSurrogates && code <= kLastSurrogate;
        if (lenient && (isSurrogate || code > kLastCodePoint)) {
            *destination++ = kReplacement;
        } else if (isSurrogate) {
            // Stops with `source` on the surrogate, unlike a code point that is too large.
            return UtfStatus::InvalidSource;
        } else if (code > kLastCodePoint) {
            // Writes nothing and goes on; the failure is reported at the end, unless an early
            // return comes first.
            status = UtfStatus::InvalidSource;
        } else if (code < kSupplementary) {
            *destination++ = static_cast<char16_t>(code);
        } else if (destinationEnd - destination < 2) {
            // A pair is never split: neither half is written.
            return UtfStatus::DestinationFull;
        } else {
            // At most twenty bits, ten for each half: U+1F600 gives 0xF600, hence 0xD83D and
            // 0xDE00.
            const char32_t offset = code - kSupplementary;
            *destination++ = static_cast<char16_t>(kHighSurrogates + (offset >> 10));
            *destination++ = static_cast<char16_t>(kLowSurrogates + (offset & 0x3FF));
        }
    }
    return status;
}

}  // namespace tervyn
