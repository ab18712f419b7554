#pragma once

#include <chrono>
#include <memory>
#include <stop_token>

#include "engine/base/av.h"
#include "engine/base/worker_protocol.h"

namespace tervyn::engine {

class ChainGraph;
class FilterWorker;

// Thrown by a step of a chain's worker that was still running when the work given to the chain ran out.
struct WorkEnded : Failure {};

// What came out of a chain for one frame in: the last of `count` frames.
struct PulledFrames {
    FramePtr last;
    int count = 0;
};

// An FFmpeg filter chain with one input and one output. A chain that holds a host's text runs in a filter worker
// (filter_worker.h); the engine's own run in this process, as do hosts' where the worker is switched off for a
// comparison. Either way the text is read in the C locale. A chain that is refused or cannot be built throws:
// ErrorKind::Invalid, and UnfitChain (chain_graph.h) for one that parses and does not fit such input. A chain that
// fails on a frame, or whose worker was ended, throws ErrorKind::StepFailed from then on, after a line that names the
// chain and the cause.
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
    // Starts a worker ahead of the first chain of a host's text, which then need not wait for its start. Any thread.
    static void prepareWorker() noexcept;
    FilterGraph& operator=(FilterGraph&&) noexcept;
    ~FilterGraph();

    // Null ends the input.
    void push(const AVFrame* frame);
    // Null when more input is needed or the chain has ended.
    FramePtr pull();
    // Pushes, and then pulls up to `most` frames; cheaper than doing so one by one, since only the last frame leaves
    // the worker.
    PulledFrames feed(const AVFrame* frame, int most);
    bool hasEnded() const;
    // From now on a step still running at `when` ends the worker and throws WorkEnded; a chain run in this process
    // is not cut short.
    void endWorkAt(std::chrono::steady_clock::time_point when);
    // Sets the chain up again as it was at its start, for input of the same shape: in the worker it has, or in a new
    // one where that cannot be done.
    void restart();

private:
    template <class Step>
    auto inProcess(Step step);

    std::string chain_;
    worker::FrameShape like_;
    AVRational timeBase_{};
    std::stop_token stop_;
    std::unique_ptr<ChainGraph> local_;
    std::unique_ptr<FilterWorker> worker_;
};

}  // namespace tervyn::engine
