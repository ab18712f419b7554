#pragma once

#include <string>

namespace tervyn::engine {

// Throws for a filter chain that would write a file, open media or addresses of its own, load a plug-in or sleep.
// Filters do these things as they are created, so the text is checked before FFmpeg sees it.
void requireHarmlessFilters(const std::string& chain);

}  // namespace tervyn::engine
