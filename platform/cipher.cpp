/*
 * Leaves its argument unread and answers nullopt without failing.
 */
#include "platform/cipher.h"

namespace tervyn {

std::optional<std::string> NkCipherDecrypt2(std::string_view /*storedText*/) {
    return std::nullopt;
}

}  // namespace tervyn
