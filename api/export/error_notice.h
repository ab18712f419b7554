#pragma once

#include <optional>
#include <string>

#include "core/project.h"

namespace tervyn {

// What the host's error callback is told about an export that did not start.
struct ErrorNotice {
    int32_t code = 0;
    std::string path;  // empty unless a file is to blame
};

// Nothing for a failure that the callback has no code for. Needs the edit lock.
std::optional<ErrorNotice> errorNoticeFor(VirtualVideoObj& project, int32_t failure);

}  // namespace tervyn
