/*
 * Reads the wall clock and the calling thread's processor clock, and writes local time as text.
 * The text takes its seconds and milliseconds from one reading, so they cannot disagree.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tervyn {

int64_t QZGetSystemTimeMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::chrono::nanoseconds threadCpuTime() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

std::string localTimeText() {
    constexpr int kMsPerSecond = 1000;
    constexpr int kFirstYear = 1900;
    const int64_t now = QZGetSystemTimeMs();
    const std::time_t seconds = now / kMsPerSecond;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[96];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 10 are written as 2024-11.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + kFirstYear, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now % kMsPerSecond));
    return text;
}

}  // namespace tervyn
