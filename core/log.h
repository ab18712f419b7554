// The log that hosts switch on. Any thread may use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tervyn {

enum class SdkLogLevel : int32_t { Error = 0, Warning = 1, Info = 2, Debug = 3 };
enum class SdkLogMode : int32_t { Off = 0, StandardOutput = 1, File = 2 };

void setSdkLogLevel(SdkLogLevel level);
void setSdkLogMode(SdkLogMode mode, std::optional<std::string_view> path);

// Writes a text as it is; callers end their lines themselves.
void QZLogWrite(SdkLogLevel level, const char* text);
[[gnu::format(printf, 2, 3)]] void QZLogPrint(SdkLogLevel level, const char* format, ...);

// A record as the argument of "%p".
template <typename Record>
const void* address(const Record& record) {
    return &record;
}

}  // namespace tervyn
