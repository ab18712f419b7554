#pragma once

#include "tervyn_base/slide.h"

namespace tervyn {

int32_t QZLoadBigImageCallback(const char* path, int32_t pass, ImageDescription* description, void* user);

}  // namespace tervyn
