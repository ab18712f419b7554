#pragma once

#include <string>

namespace tervyn::engine {

// Throws unless every filter of the chain is on the list of those that read and write nothing but their frames
// (resource/ffmpeg-filters.txt) and sets only the options listed for it, asks no filter for more than 64 pads and
// has no more than 256 filters. Nothing is created or opened to judge it.
void requireHarmlessFilters(const std::string& chain);

}  // namespace tervyn::engine
