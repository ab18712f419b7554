#pragma once

#include <cstdint>

namespace tervyn {

// Along a line, the start is the side that the text is read from; across the lines, it is the first line's side.
enum class TextAlignment : int32_t { Start, Center, End };

}  // namespace tervyn
