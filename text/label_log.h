/*
 * Defines the tag string for the label code's log messages.
 */
#pragma once

#include "render/base/log_print.h"

namespace tervyn {

inline constexpr const char* kLabelLogTag = "Tervyn(Label)";

}  // namespace tervyn
