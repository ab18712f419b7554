#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tervyn {

// Wall-clock milliseconds since 1970. Intervals are measured with std::chrono::steady_clock instead.
int64_t QZGetSystemTimeMs();

// The processor time that the calling thread has used.
std::chrono::nanoseconds threadCpuTime();

// The local time as "2024-11-19 08:30:05.123".
std::string localTimeText();

}  // namespace tervyn
