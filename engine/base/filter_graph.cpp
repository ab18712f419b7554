#include "engine/base/filter_graph.h"

#include <cstdlib>

#include "engine/base/chain_graph.h"
#include "engine/base/engine_log.h"
#include "engine/base/filter_text.h"
#include "engine/base/filter_worker.h"
#include "engine/base/frame_transfer.h"

namespace tervyn::engine {
namespace {

// Runs hosts' chains in this process, without the worker's protection: only for the benchmark that measures what the
// worker costs.
constexpr char kInProcessSwitch[] = "TERVYN_FILTERS_IN_PROCESS";

bool runsHostChainsInProcess() {
    static const bool inProcess = [] {
        const char* value = std::getenv(kInProcessSwitch);
        return value && std::string_view(value) == "1";
    }();
    return inProcess;
}

std::unique_ptr<ChainGraph> localGraph(const std::string& chain, const worker::FrameShape& like, AVRational timeBase) {
    auto graph = std::make_unique<ChainGraph>(like, timeBase);
    graph->parse(chain);
    graph->configure();
    return graph;
}

worker::FrameShape soundShape(AudioFormat format) {
    return {.kind = worker::MediaKind::Audio,
            .format = AV_SAMPLE_FMT_FLT,
            .channels = format.channels,
            .sampleRate = format.sampleRate};
}

}  // namespace

FilterGraph::FilterGraph(const std::string& chain, const AVFrame& like, AVRational timeBase, Origin origin,
                         std::stop_token stop) {
    captureFfmpegLog();
    const std::optional<worker::FrameShape> shape = shapeOf(like, worker::MediaKind::Video);
    if (!shape) fail(ErrorKind::Invalid, "filter chain \"" + chain + "\" cannot take such pictures");
    if (origin == Origin::Host) requireHarmlessFilters(chain);
    if (origin == Origin::Engine || runsHostChainsInProcess()) {
        local_ = localGraph(chain, *shape, timeBase);
    } else {
        worker_ = std::make_unique<FilterWorker>(chain, *shape, timeBase, std::move(stop));
    }
}

FilterGraph::FilterGraph(const std::string& chain, AudioFormat format, std::stop_token stop) {
    captureFfmpegLog();
    requireHarmlessFilters(chain);
    const AVRational timeBase{1, format.sampleRate};
    if (runsHostChainsInProcess()) {
        local_ = localGraph(chain, soundShape(format), timeBase);
    } else {
        worker_ = std::make_unique<FilterWorker>(chain, soundShape(format), timeBase, std::move(stop));
    }
}

FilterGraph::FilterGraph(FilterGraph&&) noexcept = default;
FilterGraph& FilterGraph::operator=(FilterGraph&&) noexcept = default;
FilterGraph::~FilterGraph() = default;

void FilterGraph::push(const AVFrame* frame) {
    local_ ? local_->push(frame) : worker_->push(frame);
}

FramePtr FilterGraph::pull() {
    return local_ ? local_->pull() : worker_->pull();
}

bool FilterGraph::hasEnded() const {
    return local_ ? local_->hasEnded() : worker_->hasEnded();
}

void FilterGraph::endWorkAt(std::chrono::steady_clock::time_point when) {
    if (worker_) worker_->endWorkAt(when);
}

}  // namespace tervyn::engine
