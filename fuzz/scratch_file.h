// A file of a fuzzer's input, for the readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tervyn::fuzz {

// A folder of this process's own, made on first use and removed at exit.
const std::string& scratchFolder();

// Writes the bytes to `name` in the scratch folder and returns the file's path.
std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace tervyn::fuzz
