#pragma once

#include <string>
#include <string_view>

namespace tervyn::test {

// A path in a folder that belongs to the running test and is removed when it ends. Parent folders are made.
std::string scratchPath(std::string_view name = {});
// Writes a file into the scratch folder and gives its path.
std::string scratchFile(std::string_view name, std::string_view bytes);

// A file of the source tree, such as "examples/packages/masks/heart".
std::string sourcePath(std::string_view name);

// Runs a shell command, which must succeed, and gives its standard output.
std::string runCommand(const std::string& command);

}  // namespace tervyn::test
