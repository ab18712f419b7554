#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tervyn {

// The value of a key in an ini file. Section and key compare without case.
std::optional<std::string> readIniValue(const std::string& path, std::string_view section, std::string_view key);

}  // namespace tervyn
