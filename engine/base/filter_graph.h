#pragma once

#include "engine/base/av.h"

namespace tervyn::engine {

// An FFmpeg filter chain with one input and one output. A chain that is refused or cannot be built throws.
class FilterGraph {
public:
    // A chain that holds a host's text is judged before FFmpeg creates any of its filters (requireHarmlessFilters).
    enum class Origin { Host, Engine };

    // For pictures like the given one.
    FilterGraph(const std::string& chain, const AVFrame& like, AVRational timeBase, Origin origin = Origin::Host);
    // For the mix's samples; the output has the same format.
    FilterGraph(const std::string& chain, AudioFormat format);

    // Throws for what is wrong whatever the input: a crop may fit one picture and not another.
    static void checkSyntax(const std::string& chain);

    // Null ends the input.
    void push(const AVFrame* frame);
    // Null when more input is needed or the chain has ended.
    FramePtr pull();
    bool hasEnded() const { return ended_; }

private:
    void build(const char* source, const std::string& sourceArguments, const std::string& chain, const char* sink,
               Origin origin);

    Owned<AVFilterGraph, avfilter_graph_free> graph_;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    bool ended_ = false;
};

}  // namespace tervyn::engine
