#pragma once

#include <functional>
#include <string>

namespace tervyn {

enum class Severity { Debug = 1, Information, Warning, Error, Fatal };

inline constexpr const char* kLogTag = "Tervyn";

// The render side's diagnostic log. Silent unless it is verbose or has a listener. Any thread.
[[gnu::format(printf, 3, 4)]] void LogPrint(Severity severity, const char* tag, const char* format, ...);

// Whether LogPrint delivers anything; callers with costly arguments ask first.
bool isRenderLogEnabled();

// While verbose, lines go to standard output. Off when the library is loaded.
void setRenderLogVerbose(bool verbose);

// Receives each finished line (prefix and line feed included) on the thread that logs it. Calls are serialised, so a
// listener must not log.
using RenderLogListener = std::function<void(Severity severity, const std::string& line)>;

// Installs the listener (empty for none) and returns the one it replaces.
RenderLogListener setRenderLogListener(RenderLogListener listener);

}  // namespace tervyn
