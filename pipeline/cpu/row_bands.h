// Sharing the rows of a picture among a few threads.
#pragma once

#include <cstdint>
#include <functional>

namespace tervyn {

// Calls `work(first, end)` for bands of `rows` rows, on helper threads when there are enough rows to pay for them,
// and waits for all; what a band throws is thrown here. The helpers are a few threads of the process's own, started
// when first needed and shared by every caller, so that a frame starts none. Any thread may call it, also from
// within `work`.
void forRowBands(int rows, int64_t pixelsPerRow, const std::function<void(int first, int end)>& work);

}  // namespace tervyn
