#pragma once

#include <string>

#include "engine/base/av.h"
#include "engine/base/worker_protocol.h"

namespace tervyn::engine {

// A chain that parses and cannot be built for the frames at hand; it may fit others.
struct UnfitChain : Failure {};

// A chain that was built and fails on a frame, as one that asks for a picture too large does. Nothing is logged: the
// cause is for the line of whoever runs the chain.
struct FrameFailed : Failure {
    std::string cause;
};

// An FFmpeg filter chain with one input and one output, run in this process. The chain of a host's text runs so only
// in the filter worker (engine/worker/), or where filters are run in process for a comparison (filter_graph.h).
// For one thread.
class ChainGraph {
public:
    // For input like `like`. The output of a sound chain is converted to the input's format by a filter linked after
    // the chain, which no text can reach. Throws ErrorKind::Invalid when FFmpeg cannot make the input and output.
    ChainGraph(const worker::FrameShape& like, AVRational timeBase);

    // Throws ErrorKind::Invalid for a chain that does not parse; FFmpeg creates its filters as it parses.
    void parse(const std::string& chain);
    // Throws UnfitChain for a chain that cannot be built for such input, as a crop larger than it cannot.
    void configure();

    // Null ends the input. Throws FrameFailed.
    void push(const AVFrame* frame);
    // Null when more input is needed or the chain has ended. Throws FrameFailed.
    FramePtr pull();
    bool hasEnded() const { return ended_; }
    worker::MediaKind kind() const { return kind_; }

private:
    Owned<AVFilterGraph, avfilter_graph_free> graph_;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* chainEnd_ = nullptr;  // what the chain's output goes into
    AVFilterContext* sink_ = nullptr;
    std::string what_;
    worker::MediaKind kind_;
    bool ended_ = false;
};

}  // namespace tervyn::engine
