#pragma once

#include "api/guard.h"

namespace tervyn {

// As withProject(), but a destroyed project gives 1: a host's timers and callbacks may well come late.
template <typename Body>
int32_t withLiveProject(QZProject* handle, const char* caller, Body&& body,
                        int32_t invalid = invalidError(std::source_location::current())) {
    if (!handle) return invalid;
    return findLiveProject(handle, caller) ? withProject(handle, body, kOk) : kOk;
}

}  // namespace tervyn
