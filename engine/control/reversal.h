#pragma once

#include "engine/control/job.h"
#include "engine/model/records.h"
#include "engine/output/output_settings.h"

namespace tervyn::engine {

struct ReversalSettings {
    static constexpr int64_t kDefaultCacheSize = int64_t{256} << 20;

    std::string input;
    TimeRange cut;
    int64_t cacheSize = kDefaultCacheSize;
    OutputSettings output{.video = {.frameRate = 0}};  // a size or rate of 0 is the input's
};

// Probes the input and opens the output; the work then writes it.
std::unique_ptr<Work> prepareReversal(ReversalSettings settings);

}  // namespace tervyn::engine
