/*
 * Draws single pictures into the caller's pixels: the whole slide at a time, or one source by
 * itself. takeFrame moves the idle FrameProducer out of its guarded slot, works without holding
 * that lock and puts it back, so calls that overlap never share one. stop() signals the token
 * those calls hold and empties the slot.
 */
#include "engine/control/snapshots.h"

#include <libyuv/planar_functions.h>

#include "engine/frames/frame_producer.h"

namespace tervyn::engine {
namespace {

// Falls back to the start of the source when the plan for this time does not show it. If several
// leaves show the same media, the last one decides.
Layer layerOf(Timeline& timeline, Id source, int64_t time) {
    const Media& media = *timeline.source(source).media;
    Layer found{.media = media, .sourceTime = media.kind == MediaKind::Video ? media.timing.sourceTime(0) : 0};
    forEachLeaf(planFrame(timeline, time).layers, [&](const Layer& layer) {
        if (layer.media.id == media.id) found.sourceTime = layer.sourceTime;
    });
    return found;
}

}  // namespace

Snapshots::Snapshots(SlideState& slide) : slide_(slide) {}

Snapshots::~Snapshots() = default;

void Snapshots::takeFrame(int64_t time, PixelSize size, uint8_t* pixels, Decoders decoders) {
    require(pixels && size.isValid());
    clearLastError();
    // stop() replaces the source, so this call keeps the token it began with and later calls get a
    // fresh one.
    const std::stop_token stop = stop_.lock()->get_token();
    // Only a snapshot that keeps its files takes those kept before; any other reads each file as it is now.
    std::unique_ptr<FrameProducer> producer = decoders == Decoders::Keep ? std::move(*idleProducer_.lock()) : nullptr;
    if (!producer) producer = std::make_unique<FrameProducer>(slide_, FrameProducer::Purpose::Output);
    const int64_t lastTime = std::max<int64_t>(slide_.timeline.lock()->duration() - 1, 0);
    const auto list = producer->produce(
        {.time = std::clamp<int64_t>(time, 0, lastTime), .size = size, .flags = kFrameSeek, .stop = stop});
    slide_.draw(list->info(), ElementKind::Rgba, pixels);
    // Whatever an overlapping call has left in the slot comes out here and is destroyed on return,
    // after the lock is released.
    if (decoders == Decoders::Keep && !stop.stop_requested()) std::swap(producer, *idleProducer_.lock());
}

void Snapshots::takeSource(Id source, int64_t time, PixelSize size, uint8_t* pixels) {
    require(pixels && size.isValid());
    // The timeline is locked just for this statement; the decoding below runs without it.
    const Layer layer = layerOf(*slide_.timeline.lock(), source, time);
    const PicturePtr picture = FrameProducer(slide_, FrameProducer::Purpose::Output).pictureOf(layer);
    require(picture != nullptr);
    Scaler scaler;
    drawUpright(scaler, *picture->frame, quarterTurns(picture->rotation + layer.media.rotation), size, pixels);
    // The caller gets straight alpha, so the colours are divided by it again, in place.
    if (picture->premultiplied) {
        libyuv::ARGBUnattenuate(pixels, size.stride(), pixels, size.stride(), size.width, size.height);
    }
}

void Snapshots::stop() {
    std::exchange(*stop_.lock(), std::stop_source()).request_stop();
    // Closed outside the lock, since that waits for the readers' threads.
    const std::unique_ptr<FrameProducer> producer = std::move(*idleProducer_.lock());
}

}  // namespace tervyn::engine
