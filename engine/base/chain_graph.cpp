/*
 * Runs one filter chain, given as text, between a source and a sink of libavfilter. The
 * constructor makes both ends, parse() puts the chain between them and configure() settles the
 * formats; only then may frames go through push() and pull(). what_ names the part being set up,
 * for the messages of failures.
 */
#include "engine/base/chain_graph.h"

#include <array>

#include "platform/text.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace tervyn::engine {
namespace {

using EndsPtr = Owned<AVFilterInOut, avfilter_inout_free>;
using worker::FrameShape;
using worker::MediaKind;

EndsPtr namedEnd(const char* name, AVFilterContext* filter) {
    EndsPtr end(allocated(avfilter_inout_alloc()));
    // FFmpeg frees the name together with the end, so it must be a copy from FFmpeg's own
    // allocator.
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

std::string pictureSource(const FrameShape& like, AVRational timeBase) {
    return formatText("video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1", like.width, like.height,
                      like.format, timeBase.num, timeBase.den);
}

std::string soundSource(const FrameShape& like) {
    // With a time base of one sample, a frame's pts is simply the number of its first sample.
    return formatText("sample_fmt=%s:sample_rate=%d:time_base=1/%d:channel_layout=%s",
                      av_get_sample_fmt_name(static_cast<AVSampleFormat>(like.format)), like.sampleRate,
                      like.sampleRate, layoutName(like.channels).c_str());
}

// Lists a single value for each property, which leaves FFmpeg no choice: whatever the chain does
// to rate or channels, sound leaves in the format it came in.
std::string soundConversion(const FrameShape& like) {
    return formatText("sample_fmts=%s:sample_rates=%d:channel_layouts=%s",
                      av_get_sample_fmt_name(static_cast<AVSampleFormat>(like.format)), like.sampleRate,
                      layoutName(like.channels).c_str());
}

// The default argument is evaluated at the call, so the error code tells push() from pull().
[[noreturn]] void failOnFrame(int result, std::source_location where = std::source_location::current()) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> reason{};
    av_strerror(result, reason.data(), reason.size());
    throw FrameFailed{{errorCode(ErrorKind::StepFailed, where)}, reason.data()};
}

}  // namespace

ChainGraph::ChainGraph(const FrameShape& like, AVRational timeBase)
    : graph_(allocated(avfilter_graph_alloc())), kind_(like.kind) {
    // With one thread the graph starts no workers of its own.
    graph_->nb_threads = 1;
    const bool video = like.kind == MediaKind::Video;
    const std::string sourceArguments = video ? pictureSource(like, timeBase) : soundSource(like);
    what_ = "the input of a filter chain";
    check(avfilter_graph_create_filter(&source_, avfilter_get_by_name(video ? "buffer" : "abuffer"), "in",
                                       sourceArguments.c_str(), nullptr, graph_.get()),
          ErrorKind::Invalid, what_);
    check(avfilter_graph_create_filter(&sink_, avfilter_get_by_name(video ? "buffersink" : "abuffersink"), "out",
                                       nullptr, nullptr, graph_.get()),
          ErrorKind::Invalid, what_);
    // Pictures go straight to the sink. For sound, the conversion below takes its place as the end
    // that parse() links to.
    chainEnd_ = sink_;
    if (video) return;
    check(avfilter_graph_create_filter(&chainEnd_, avfilter_get_by_name("aformat"), "conversion",
                                       soundConversion(like).c_str(), nullptr, graph_.get()),
          ErrorKind::Invalid, what_);
    check(avfilter_link(chainEnd_, 0, sink_, 0), ErrorKind::Invalid, what_);
}

void ChainGraph::parse(const std::string& chain) {
    what_ = "filter chain \"" + chain + '"';
    // The names are seen from outside the chain: the source's open output feeds the chain's "in",
    // and the chain's "out" feeds the open input at chainEnd_.
    EndsPtr outputs = namedEnd("in", source_);
    EndsPtr inputs = namedEnd("out", chainEnd_);
    AVFilterInOut* openOutputs = outputs.release();
    AVFilterInOut* openInputs = inputs.release();
    const int parsed = avfilter_graph_parse_ptr(graph_.get(), chain.c_str(), &openInputs, &openOutputs, nullptr);
    // The parser takes over both lists and leaves in the pointers what is still open. Owning that
    // again before the check frees it even when the check throws.
    outputs.reset(openOutputs);
    inputs.reset(openInputs);
    check(parsed, ErrorKind::Invalid, what_);
}

void ChainGraph::configure() {
    try {
        check(avfilter_graph_config(graph_.get(), nullptr), ErrorKind::Invalid, what_);
    } catch (const Failure& failure) {
        // A type of its own lets a caller tell a chain that does not fit the format from one that
        // cannot be parsed.
        throw UnfitChain{failure};
    }
}

void ChainGraph::push(const AVFrame* frame) {
    const int result = av_buffersrc_write_frame(source_, frame);
    // A null frame marks the end of the input. A chain that has already ended answers with
    // AVERROR_EOF, which is no failure; the frame is just not used.
    if (result < 0 && result != AVERROR_EOF) failOnFrame(result);
}

FramePtr ChainGraph::pull() {
    FramePtr frame = newFrame();
    const int result = av_buffersink_get_frame(sink_, frame.get());
    // Null means either that the chain wants more input or that it has ended, and only ended_
    // tells which, so it is set on each call.
    ended_ = result == AVERROR_EOF;
    if (ended_ || result == AVERROR(EAGAIN)) return nullptr;
    if (result < 0) failOnFrame(result);
    return frame;
}

}  // namespace tervyn::engine
