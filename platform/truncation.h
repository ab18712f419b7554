#pragma once

#include <string>

namespace tervyn {

// Whether a WAV, AVI, WMV, Ogg, GIF, PNG or BMP file ends before its own structure does. Their decoders would take it
// for a shorter file without a word. False for other formats, and for files that were written without knowing their
// length.
bool isTruncatedFile(const std::string& path);

}  // namespace tervyn
