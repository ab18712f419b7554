#pragma once

#include <source_location>

namespace tervyn {

// One debug line in the SDK log for a failed GL step; nothing without a message and an error.
void ErrorLog(const char* message, int line, int error);

// Empties the GL error queue into the log. True when it held nothing.
bool logGlErrors(std::source_location where = std::source_location::current());

}  // namespace tervyn
