#include "engine/base/filter_graph.h"

#include <array>

#include "engine/base/engine_log.h"
#include "engine/base/filter_text.h"
#include "platform/text.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace tervyn::engine {
namespace {

using EndsPtr = Owned<AVFilterInOut, avfilter_inout_free>;

EndsPtr namedEnd(const char* name, AVFilterContext* filter) {
    EndsPtr end(allocated(avfilter_inout_alloc()));
    end->name = allocated(av_strdup(name));
    end->filter_ctx = filter;
    return end;
}

std::string layoutName(int channels) {
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    std::array<char, 64> name{};
    av_channel_layout_describe(&layout, name.data(), name.size());
    return name.data();
}

}  // namespace

FilterGraph::FilterGraph(const std::string& chain, const AVFrame& like, AVRational timeBase, Origin origin) {
    build("buffer",
          formatText("video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1", like.width, like.height,
                     like.format, timeBase.num, timeBase.den),
          chain, "buffersink", origin);
}

FilterGraph::FilterGraph(const std::string& chain, AudioFormat format) {
    const std::string layout = layoutName(format.channels);
    const int rate = format.sampleRate;
    build("abuffer",
          formatText("sample_fmt=flt:sample_rate=%d:time_base=1/%d:channel_layout=%s", rate, rate, layout.c_str()),
          chain + formatText(",aformat=sample_fmts=flt:sample_rates=%d:channel_layouts=%s", rate, layout.c_str()),
          "abuffersink", Origin::Host);
}

void FilterGraph::build(const char* source, const std::string& sourceArguments, const std::string& chain,
                        const char* sink, Origin origin) {
    captureFfmpegLog();
    if (origin == Origin::Host) requireHarmlessFilters(chain);
    const std::string what = "filter chain \"" + chain + '"';
    graph_.reset(allocated(avfilter_graph_alloc()));
    graph_->nb_threads = 1;
    check(avfilter_graph_create_filter(&source_, avfilter_get_by_name(source), "in", sourceArguments.c_str(), nullptr,
                                       graph_.get()),
          ErrorKind::Invalid, what);
    check(avfilter_graph_create_filter(&sink_, avfilter_get_by_name(sink), "out", nullptr, nullptr, graph_.get()),
          ErrorKind::Invalid, what);

    EndsPtr outputs = namedEnd("in", source_);
    EndsPtr inputs = namedEnd("out", sink_);
    AVFilterInOut* openOutputs = outputs.release();
    AVFilterInOut* openInputs = inputs.release();
    const int parsed = avfilter_graph_parse_ptr(graph_.get(), chain.c_str(), &openInputs, &openOutputs, nullptr);
    outputs.reset(openOutputs);
    inputs.reset(openInputs);
    check(parsed, ErrorKind::Invalid, what);
    check(avfilter_graph_config(graph_.get(), nullptr), ErrorKind::Invalid, what);
}

void FilterGraph::checkSyntax(const std::string& chain) {
    captureFfmpegLog();
    requireHarmlessFilters(chain);
    const Owned<AVFilterGraph, avfilter_graph_free> graph(allocated(avfilter_graph_alloc()));
    graph->nb_threads = 1;
    AVFilterInOut* inputs = nullptr;
    AVFilterInOut* outputs = nullptr;
    check(avfilter_graph_parse2(graph.get(), chain.c_str(), &inputs, &outputs), ErrorKind::Invalid,
          "filter chain \"" + chain + '"');
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
}

void FilterGraph::push(const AVFrame* frame) {
    const int result = av_buffersrc_write_frame(source_, frame);
    if (result != AVERROR_EOF) check(result, ErrorKind::CannotDecode, "filtering");
}

FramePtr FilterGraph::pull() {
    FramePtr frame = newFrame();
    const int result = av_buffersink_get_frame(sink_, frame.get());
    ended_ = result == AVERROR_EOF;
    if (ended_ || result == AVERROR(EAGAIN)) return nullptr;
    check(result, ErrorKind::CannotDecode, "filtering");
    return frame;
}

}  // namespace tervyn::engine
