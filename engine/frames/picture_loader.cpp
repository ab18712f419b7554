/*
 * Loads the picture of one recipe, filtered and converted for drawing. A video is read through a
 * cursor that stays open between calls; a still is first asked of the owner's callback and decoded
 * from its file when that gives nothing. Both pass through the filter chain, and an opaque mask
 * then gets its brightness as alpha. Cursor, filter graph and last video picture carry over from
 * call to call, so the order of the times asked for matters to the work done.
 */
#include "engine/frames/picture_loader.h"

#include <libyuv/planar_functions.h>

#include "engine/base/engine_log.h"
#include "platform/text.h"

namespace tervyn::engine {
namespace {

// How often a picture is fed again to a chain that holds frames back, as a deinterlacer does.
constexpr int kMaxFilterDelay = 8;
// A chain that loops, or has a source of its own, would never stop giving.
constexpr int kMaxFilterOutputs = 256;

// Makes a picture's brightness its alpha.
FramePtr asMask(const AVFrame& bgra) {
    // Works on a copy, so the frame given stays as it is. The loop below walks the copy as one
    // block, so its rows must lie without gaps.
    FramePtr mask = copyFrame(sizeOf(bgra), AV_PIX_FMT_BGRA, bgra.data[0]);
    libyuv::ARGBGray(mask->data[0], mask->linesize[0], 0, 0, mask->width, mask->height);
    uint8_t* const end = mask->data[0] + sizeOf(bgra).byteCount();
    for (uint8_t* pixel = mask->data[0]; pixel != end; pixel += kBytesPerPixel) pixel[kBytesPerPixel - 1] = pixel[0];
    return mask;
}

}  // namespace

std::optional<Picture> describedPicture(const ImageDescription& description) {
    const PixelSize size{description.width, description.height};
    const PixelSize sourceSize{description.sourceWidth, description.sourceHeight};
    if (!description.pixels || !size.isValid() || description.size < static_cast<int64_t>(size.byteCount())) {
        return std::nullopt;
    }
    return Picture{.frame = copyFrame(size, AV_PIX_FMT_BGRA, description.pixels),
                   .sourceSize = sourceSize.width > 0 && sourceSize.height > 0 ? sourceSize : size,
                   .rotation = quarterTurns(description.rotation),
                   .premultiplied = description.premultiplied != 0};
}

FramePtr PictureFilter::apply(const AVFrame& frame) {
    FramePtr input = sharedFrame(frame);
    if (chain_.empty()) return input;
    input->pts = std::max<int64_t>(frame.pts, 0);
    const std::pair shape{sizeOf(frame), frame.format};
    // A shape that the chain did not fit is not tried again until another shape comes.
    if (unfit_ && shape == input_) return input;
    const bool again = graph_ && shape == input_;
    // A step back in time needs a graph set up afresh, as does one that has ended or reached the
    // limit on outputs.
    if (!again || input->pts < lastTime_ || graph_->hasEnded() || spent_) {
        input_ = shape;
        unfit_ = !buildGraph(frame, again);
        if (unfit_) return input;
    }
    lastTime_ = input->pts;
    FramePtr output;
    // Feeds the same picture, its time raised by one each round, until something comes out. After
    // eight rounds without output the picture passes unfiltered.
    for (int round = 0; !output && round < kMaxFilterDelay; ++round, ++input->pts) {
        PulledFrames pulled = graph_->feed(input.get(), kMaxFilterOutputs);
        spent_ = pulled.count == kMaxFilterOutputs;
        output = std::move(pulled.last);
    }
    return output ? std::move(output) : std::move(input);
}

// A chain that parses may still not fit the picture, as a crop larger than it does not. It is then left out; a chain
// whose worker was ended is not. One for pictures of the same shape is set up again where it is.
bool PictureFilter::buildGraph(const AVFrame& like, bool again) {
    spent_ = false;
    try {
        if (again) {
            graph_->restart();
        } else {
            graph_.reset();
            graph_.emplace(chain_, like, kMicroseconds, FilterGraph::Origin::Host, stop_);
        }
        return true;
    } catch (const Failure& failure) {
        // A graph that failed to restart must not stay, or the next call would take it for a
        // working one.
        graph_.reset();
        if (errorKind(failure.code) != ErrorKind::Invalid) throw;
        logLine(kEngineLogWarning, "filter chain \"%s\" does not fit a %dx%d picture and is left out\n", chain_.c_str(),
                like.width, like.height);
        return false;
    }
}

PictureLoader::PictureLoader(PictureRecipe recipe, Callback<LoadImageCallback> loadImage, std::stop_token stop)
    : recipe_(std::move(recipe)), loadImage_(loadImage), stop_(std::move(stop)), filter_(recipe_.filterText, stop_) {}

PicturePtr PictureLoader::load(int64_t time) {
    try {
        return recipe_.use == PictureRecipe::Use::Video ? loadVideoFrame(time) : loadStill();
    } catch (...) {
        // The next call opens the file anew rather than going on from a cursor that failed midway.
        cursor_.reset();
        throw;
    }
}

PicturePtr PictureLoader::loadVideoFrame(int64_t time) {
    if (!cursor_) cursor_.emplace(recipe_.path, stop_);
    const AVFrame& frame = cursor_->frameAt(time);
    // When a video of 25 frames a second is shown at 50, each frame is asked for twice but
    // filtered and converted once.
    if (!last_ || frame.pts != lastTime_) {
        Picture picture = prepare(frame);
        // Clips refer to the size of the source, which the filter may have changed.
        picture.sourceSize = cursor_->size();
        picture.rotation = cursor_->rotation();
        last_ = std::make_shared<const Picture>(std::move(picture));
        lastTime_ = frame.pts;
    }
    return last_;
}

PicturePtr PictureLoader::loadStill() {
    std::optional<Picture> picture = askOwner();
    if (!picture) {
        VideoCursor cursor(recipe_.path, stop_);
        picture = converter_.convertToBgra(cursor.frameAt(0));
        picture->rotation = cursor.rotation();
    }
    // Takes over the frame alone, so rotation and source size stay those of the unfiltered
    // picture.
    picture->frame = prepare(*picture->frame).frame;
    markStill(*picture);
    // A mask that is not opaque keeps the alpha it came with.
    if (recipe_.use == PictureRecipe::Use::Mask && picture->opaque) picture->frame = asMask(*picture->frame);
    return std::make_shared<const Picture>(std::move(*picture));
}

std::optional<Picture> PictureLoader::askOwner() const {
    ImageDescription description{};
    const char* path = recipe_.path.c_str();
    if (!loadImage_ || loadImage_(path, kImageSizePass, &description) <= 0) return std::nullopt;
    const int32_t result = loadImage_(path, kImagePixelPass, &description);
    // Frees the owner's pixels even when the second pass fails; on success describedPicture has
    // copied them by then.
    const Owned<uint8_t, QZMemFree> pixels(description.pixels);
    return result > 0 ? describedPicture(description) : std::nullopt;
}

Picture PictureLoader::prepare(const AVFrame& frame) {
    const FramePtr filtered = filter_.apply(frame);
    // Checked after the filter, as a chain can enlarge a picture.
    if (!sizeOf(*filtered).isValid()) fail(ErrorKind::CannotDecode, "a picture of " + recipe_.path + " is too large");
    return recipe_.bgra ? converter_.convertToBgra(*filtered) : converter_.convert(*filtered);
}

}  // namespace tervyn::engine
