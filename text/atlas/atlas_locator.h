#pragma once

#include <cstddef>
#include <cstdint>

namespace tervyn::skgpu {

// Names one filling of one plot; it stops matching when the plot is evicted.
struct PlotLocator {
    uint64_t id = 0;  // 0 names no plot.
    size_t page = 0;
    size_t plot = 0;
};

// The corner of an image in its page.
struct AtlasLocator {
    PlotLocator plot;
    int x = 0;
    int y = 0;
};

}  // namespace tervyn::skgpu
