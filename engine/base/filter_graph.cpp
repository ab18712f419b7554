/*
 * Runs a filter chain either in a ChainGraph in this process or in a FilterWorker, and hides the
 * choice behind one interface. The constructors make the choice after judging a host's text, and
 * the other methods follow it by testing which of local_ and worker_ is set. Steps on a local
 * graph go through inProcess, which sets the locale and turns a FrameFailed into a logged
 * StepFailed. The chain's text, input shape and time base are kept so that restart can build the
 * chain anew.
 */
#include "engine/base/filter_graph.h"

#include <cstdlib>

#include "engine/base/chain_graph.h"
#include "engine/base/engine_log.h"
#include "engine/base/filter_text.h"
#include "engine/base/filter_worker.h"
#include "engine/base/frame_transfer.h"
#include "platform/text.h"

namespace tervyn::engine {
namespace {

// Runs hosts' chains in this process, without the worker's protection: only for the benchmark that measures what the
// worker costs.
constexpr char kInProcessSwitch[] = "TERVYN_FILTERS_IN_PROCESS";

// The variable is read once, at the first call, so a later change of the environment has no effect
// and all graphs and prepareWorker agree. Only the exact value "1" switches the worker off.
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

// FFmpeg reads the numbers of a text, also those of expressions it reads later, with the thread's locale.
template <class Step>
auto FilterGraph::inProcess(Step step) {
    const NeutralLocale locale;
    try {
        return step();
    } catch (const FrameFailed& failed) {
        // FrameFailed carries a cause but has logged nothing, so the line that names the chain is
        // written here. Other failures, UnfitChain among them, pass through unchanged.
        fail(ErrorKind::StepFailed, "filter chain \"" + chain_ + "\" failed on a frame: " + failed.cause);
    }
}

FilterGraph::FilterGraph(const std::string& chain, const AVFrame& like, AVRational timeBase, Origin origin,
                         std::stop_token stop)
    : chain_(chain), timeBase_(timeBase), stop_(std::move(stop)) {
    captureFfmpegLog();
    const std::optional<worker::FrameShape> shape = shapeOf(like, worker::MediaKind::Video);
    if (!shape) fail(ErrorKind::Invalid, "filter chain \"" + chain + "\" cannot take such pictures");
    like_ = *shape;
    if (origin == Origin::Host) requireHarmlessFilters(chain);
    if (origin == Origin::Engine || runsHostChainsInProcess()) {
        local_ = inProcess([&] { return localGraph(chain_, like_, timeBase_); });
    } else {
        worker_ = std::make_unique<FilterWorker>(chain_, like_, timeBase_, stop_);
    }
}

// The time base is one sample: at 48000 Hz a timestamp of 48000 is one second. There is no Origin
// to give here, so the text is judged as a host's in either mode.
FilterGraph::FilterGraph(const std::string& chain, AudioFormat format, std::stop_token stop)
    : chain_(chain), like_(soundShape(format)), timeBase_{1, format.sampleRate}, stop_(std::move(stop)) {
    captureFfmpegLog();
    requireHarmlessFilters(chain);
    if (runsHostChainsInProcess()) {
        local_ = inProcess([&] { return localGraph(chain_, like_, timeBase_); });
    } else {
        worker_ = std::make_unique<FilterWorker>(chain_, like_, timeBase_, stop_);
    }
}

void FilterGraph::prepareWorker() noexcept {
    if (!runsHostChainsInProcess()) FilterWorker::startSpare();
}

// Defaulted here and not in the header, where ChainGraph and FilterWorker are incomplete and a
// unique_ptr could not delete them.
FilterGraph::FilterGraph(FilterGraph&&) noexcept = default;
FilterGraph& FilterGraph::operator=(FilterGraph&&) noexcept = default;
FilterGraph::~FilterGraph() = default;

void FilterGraph::push(const AVFrame* frame) {
    if (!local_) return worker_->push(frame);
    inProcess([&] { local_->push(frame); });
}

FramePtr FilterGraph::pull() {
    if (!local_) return worker_->pull();
    return inProcess([&] { return local_->pull(); });
}

PulledFrames FilterGraph::feed(const AVFrame* frame, int most) {
    if (!local_) return worker_->feed(frame, most);
    return inProcess([&] {
        local_->push(frame);
        PulledFrames pulled;
        // Each pull replaces the frame before it, which is released. With most at 3 and five
        // frames ready, count is 3 and last is the third frame.
        while (pulled.count < most) {
            FramePtr next = local_->pull();
            if (!next) break;
            pulled.last = std::move(next);
            ++pulled.count;
        }
        return pulled;
    });
}

bool FilterGraph::hasEnded() const {
    return local_ ? local_->hasEnded() : worker_->hasEnded();
}

void FilterGraph::endWorkAt(std::chrono::steady_clock::time_point when) {
    if (worker_) worker_->endWorkAt(when);
}

void FilterGraph::restart() {
    if (local_) {
        // The old graph is freed before the new one is built, so the two never hold their memory
        // at once. The text is the one the constructor accepted, so it is not judged again.
        local_.reset();
        local_ = inProcess([&] { return localGraph(chain_, like_, timeBase_); });
    } else if (!worker_->restart()) {
        worker_.reset();
        worker_ = std::make_unique<FilterWorker>(chain_, like_, timeBase_, stop_);
    }
}

}  // namespace tervyn::engine
