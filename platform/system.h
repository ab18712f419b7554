// Small facts and services of the running process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tervyn {

// The absolute folder of the shared library that holds this code; resources and modules lie in it.
const std::filesystem::path& libraryFolder();
// The file or folder `name` of the resource folder beside the library.
std::filesystem::path resourcePath(std::string_view name);
std::filesystem::path executableFolder();
std::filesystem::path desktopFolder();
std::filesystem::path temporaryFolder();

// A random GUID in capitals and without braces: "2A382185-95C2-4E2B-9451-162358A0C3A5".
std::string createGuid();

// Shows the text to an attached debugger, on standard error; without one it does nothing.
void writeDebuggerOutput(std::string_view text);

int64_t currentThreadId();
// Names the calling thread for debuggers and profilers, which show 15 bytes.
void setThreadName(std::string_view name);
// The number of processors that this process may run on.
int processorCount();

}  // namespace tervyn
