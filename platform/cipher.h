#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tervyn {

// The plain form of an enciphered shader or script; nothing when the text is to be taken as it stands.
// No cipher is built in, so the result is always nothing and only plain packages can be read.
std::optional<std::string> NkCipherDecrypt2(std::string_view storedText);

}  // namespace tervyn
