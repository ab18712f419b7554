#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "core/project.h"

namespace tervyn {

// Waits for the edit that is running, if any; none starts afterwards.
void closeToEdits(VirtualVideoObj& project);

// Stops and releases everything of a project that is no longer registered. Each of its callback
// threads is given `timeout` to end, or as long as it takes. The result is that of closing its slide.
int32_t QZVirtualVideoDestoryInner(VirtualVideoObj& project, std::optional<std::chrono::milliseconds> timeout);

// Has a background thread do the same, for a project whose host is stuck in a callback.
void destroyLater(std::shared_ptr<VirtualVideoObj> project);
void waitForDeferredDestroys(std::chrono::steady_clock::time_point deadline);

// The trace line with which destroying starts.
void logDestroyStart(const char* function, VirtualVideoObj& project);

}  // namespace tervyn
