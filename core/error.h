// The process-wide last-error slot: why the last export that returns a handle gave null. Hosts never see it.
#pragma once

#include <cstdint>

#include "tervyn_base/error_code.h"

namespace tervyn {

void setLastError(int32_t code);
int32_t lastError();

}  // namespace tervyn
