#pragma once

#include <string>

#include "effects/filter_program.h"

namespace tervyn {

// Gives every pass of an effect its own started instance of the package's script. 1, or an error code when the script
// cannot be read, does not compile or does not yield an instance.
int32_t loadPackageScript(OpenglCtx& ctx, FilterProgram& first, const std::string& folder, const std::string& name,
                          double seconds);

}  // namespace tervyn
