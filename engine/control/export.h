#pragma once

#include "engine/control/job.h"
#include "engine/model/slide_state.h"
#include "engine/output/output_settings.h"

namespace tervyn::engine {

struct ExportSettings {
    OutputSettings output;  // its size and sound format come from the slide
    TimeRange limit;
    PixelSize padding;
    bool live = false;
};

// Checks the inputs and opens the output; the work then writes it.
std::unique_ptr<Work> prepareExport(std::shared_ptr<SlideState> slide, ExportSettings settings);

}  // namespace tervyn::engine
