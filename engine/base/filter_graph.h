#pragma once

#include <chrono>
#include <memory>
#include <stop_token>

#include "engine/base/av.h"

namespace tervyn::engine {

class ChainGraph;
class FilterWorker;

// Thrown by a step of a chain's worker that was still running when the work given to the chain ran out.
struct WorkEnded : Failure {};

// An FFmpeg filter chain with one input and one output. A chain that holds a host's text runs in a filter worker
// (filter_worker.h); the engine's own run in this process. A chain that is refused or cannot be built throws:
// ErrorKind::Invalid, and UnfitChain (chain_graph.h) for one that parses and does not fit such input. A chain whose
// worker was ended throws ErrorKind::StepFailed from then on.
class FilterGraph {
public:
    // A chain that holds a host's text is judged before anything is created from it (requireHarmlessFilters).
    enum class Origin { Host, Engine };

    // For pictures like the given one.
    FilterGraph(const std::string& chain, const AVFrame& like, AVRational timeBase, Origin origin = Origin::Host,
                std::stop_token stop = {});
    // For the mix's samples; the output has the same format.
    FilterGraph(const std::string& chain, AudioFormat format, std::stop_token stop = {});
    FilterGraph(FilterGraph&&) noexcept;
    FilterGraph& operator=(FilterGraph&&) noexcept;
    ~FilterGraph();

    // Null ends the input.
    void push(const AVFrame* frame);
    // Null when more input is needed or the chain has ended.
    FramePtr pull();
    bool hasEnded() const;
    // From now on a step still running at `when` ends the worker and throws WorkEnded; a chain run in this process
    // is not cut short.
    void endWorkAt(std::chrono::steady_clock::time_point when);

private:
    std::unique_ptr<ChainGraph> local_;
    std::unique_ptr<FilterWorker> worker_;
};

}  // namespace tervyn::engine
