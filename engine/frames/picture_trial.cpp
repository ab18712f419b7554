/*
 * Tries a filter chain on one made-up picture before it is used in earnest. The picture takes its
 * size from the probed file, goes through a fresh graph, and what comes out is converted as well,
 * so that a failure in either step counts. A chain that merely does not fit is accepted, while
 * other failures are reported as Invalid.
 */
#include "engine/frames/picture_trial.h"

#include "engine/base/chain_graph.h"
#include "engine/base/filter_graph.h"
#include "engine/decode/picture.h"
#include "engine/decode/probe.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace tervyn::engine {
namespace {

constexpr PixelSize kDefaultTrialSize{320, 180};
// A chain that gives more than this for one picture gives pictures for ever, which the loader bounds too.
constexpr int kMostOutputs = 256;

PixelSize trialSize(const std::string& path) {
    if (path.empty()) return kDefaultTrialSize;
    try {
        // A file without video, or one whose probe fails, does not end the trial; the default size
        // serves instead.
        const MediaFacts facts = probe(path);
        if (facts.hasVideo()) return {facts.video.width, facts.video.height};
    } catch (const Failure&) {
    }
    return kDefaultTrialSize;
}

// A ramp across and another down, so that nothing of it is flat.
FramePtr trialPicture(PixelSize size) {
    FramePtr frame = newFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = size.width;
    frame->height = size.height;
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma planes have half the size, rounded up: a width of 321 gives 161.
        const int width = plane == 0 ? size.width : (size.width + 1) / 2;
        const int height = plane == 0 ? size.height : (size.height + 1) / 2;
        for (int y = 0; y < height; ++y) {
            // Rows are linesize apart, which can be more than the width because of padding.
            uint8_t* row = frame->data[plane] + static_cast<ptrdiff_t>(y) * frame->linesize[plane];
            // The cast wraps at 256, so x + y = 300 is stored as 44.
            for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(plane == 1 ? x : plane == 2 ? y : x + y);
        }
    }
    frame->pts = 0;
    return frame;
}

void drain(FilterGraph& graph, PictureConverter& converter) {
    for (int count = 0; count < kMostOutputs; ++count) {
        const FramePtr output = graph.pull();
        if (!output) return;
        if (!sizeOf(*output).isValid()) fail(ErrorKind::Invalid, "gives pictures of no size");
        converter.convert(*output);
    }
}

}  // namespace

void tryPictureChain(const std::string& chain, const std::string& path) {
    const FramePtr picture = trialPicture(trialSize(path));
    try {
        FilterGraph graph(chain, *picture, kMicroseconds);
        PictureConverter converter;
        graph.push(picture.get());
        drain(graph, converter);
        // A null picture marks the end of the input, which makes filters give out what they hold
        // back. Hence the second drain.
        graph.push(nullptr);
        drain(graph, converter);
    } catch (const UnfitChain&) {
    } catch (const Failure&) {
        fail(ErrorKind::Invalid, "filter chain \"" + chain + "\" fails on a picture");
    }
}

}  // namespace tervyn::engine
