/*
 * Adds sources to a slide's timeline and changes their settings afterwards. A new source is first
 * built as a complete Media record, from a file, pixels in memory, a camera callback or a pushed
 * stream, and only then does add take the timeline's lock and return a handle that stands for the
 * source's id. Most setters go through changeMedia, which finds the source by that id and edits
 * its media under the lock. Slow work, such as describing a file or converting pushed pixels, is
 * done before the lock is taken or after it is let go.
 */
#include <cmath>

#include "engine/exports/slide_handle.h"
#include "engine/frames/picture_trial.h"
#include "engine/model/feeds.h"
#include "tervyn_base/timeline.h"

namespace tervyn {

using namespace engine;

namespace {

SlideSource* add(Slide& slide, Media media) {
    // The lock is held for this one statement, so callers must not hold it already; they bring the
    // finished media along.
    return handleOf<SlideSource>(slide.state->timeline.lock()->addSource(std::move(media)));
}

template <class Change>
int32_t changeMedia(Slide* slide, SlideSource* source, Change&& change) {
    // The change runs under the lock. A change that can refuse its input must do so before its
    // first assignment, or the media is left half changed.
    return withTimeline(slide, [&](Timeline& timeline) { change(*timeline.source(idOf(source)).media); });
}

std::shared_ptr<const std::vector<ClipListEntry>> sortedClips(const ClipListEntry* entries, int32_t count) {
    // No entries is a valid request: the null result replaces the earlier list and so clears it.
    if (!entries || count <= 0) return nullptr;
    std::vector<ClipListEntry> clips(entries, entries + count);
    for (ClipListEntry& entry : clips) {
        // One entry with an infinite or NaN width or height rejects the whole list. The caller
        // assigns the result only on success, so the media then keeps the list it had.
        require(std::isfinite(entry.clip.width()) && std::isfinite(entry.clip.height()));
        entry.time = clampTime(entry.time);
    }
    // Times are clamped before this sort, so the order holds for the times that are stored.
    // Entries with equal times stay in the order the caller gave them.
    std::ranges::stable_sort(clips, {}, &ClipListEntry::time);
    return std::make_shared<const std::vector<ClipListEntry>>(std::move(clips));
}

}  // namespace

SlideSource* apiAddMediaSource(Slide* slide, const char* path, int64_t cutStart, int64_t cutEnd) {
    return withSlide(slide, [&](Slide& owner) {
        Media media = describeMedia(owner, checkedPath(path));
        // The cut is set while the media is still private to this call, so nobody can see the
        // source uncut.
        media.timing.setCut(cutStart, cutEnd);
        return add(owner, std::move(media));
    });
}

SlideSource* apiAddMediaSource2(Slide* slide, int32_t width, int32_t height, ElementKind format, int32_t size,
                                const uint8_t* pixels) {
    return withSlide(slide, [&](Slide& owner) {
        Picture picture = pictureFromMemory({width, height}, format, pixels, size);
        markStill(picture);
        // The feed takes its size from the picture, so it has to be made before the next line
        // moves the picture away.
        const auto feed = std::make_shared<PictureFeed>(picture.sourceSize);
        feed->put(std::move(picture));
        return add(owner, {.kind = MediaKind::Fixed, .feed = feed});
    });
}

SlideSource* apiAddMediaCamera(Slide* slide, const char* name, int32_t width, int32_t height,
                               CameraFrameCallback callback, void* user) {
    return withSlide(slide, [&](Slide& owner) {
        const PixelSize size{width, height};
        require(callback && size.isValid());
        // Nothing is described here, since a camera has no file; its name is kept in the path
        // field, and a null name becomes an empty one.
        return add(owner, {.kind = MediaKind::Camera,
                           .path = textOrEmpty(name),
                           .feed = std::make_shared<PictureFeed>(size, callback, user)});
    });
}

SlideSource* apiAddMediaLiveStream(Slide* slide, int32_t width, int32_t height, ElementKind format) {
    return withSlide(slide, [&](Slide& owner) {
        require(PixelSize{width, height}.isValid());
        // The format is only checked, not stored: each push names its own format and size.
        require(format == ElementKind::Bgra || format == ElementKind::Rgba || format == ElementKind::Nv12);
        return add(owner, {.kind = MediaKind::Stream, .feed = std::make_shared<PictureFeed>(PixelSize{width, height})});
    });
}

int32_t apiPushMediaStreamData(Slide* slide, SlideSource* source, int32_t width, int32_t height, ElementKind format,
                               const uint8_t* data, int32_t size) {
    return withSlide(slide, [&](Slide& owner) {
        // Copies the record under the lock and lets the lock go, so that converting a large
        // picture does not hold up the timeline. The copy shares the feed, which therefore
        // outlives a removal of the source on another thread.
        const Media media = *owner.state->timeline.lock()->source(idOf(source)).media;
        // Cameras and fixed pictures have feeds as well, so the kind decides whether pixels may be
        // pushed.
        require(media.kind == MediaKind::Stream);
        media.feed->put(pictureFromMemory({width, height}, format, data, size));
    });
}

SlideSource* apiDumpMediaSource(Slide* slide, SlideSource* source) {
    return withTimeline(slide,
                        [&](Timeline& timeline) { return handleOf<SlideSource>(timeline.addTwin(idOf(source))); });
}

int32_t apiClearMedia(Slide* slide, SlideSource* source, int32_t withElements) {
    return removing(slide, [&](Timeline& timeline) {
        require(timeline.findSource(idOf(source)));
        timeline.removeSource(idOf(source));
        // Elements that stay behind keep an id that finds no source any more, and frame planning
        // passes over them.
        if (!withElements) return;
        for (Group& group : timeline.groups) {
            std::erase_if(group.elements, [&](const Element& element) { return element.source == idOf(source); });
        }
    });
}

int32_t apiSetMediaCutTime(Slide* slide, SlideSource* source, int64_t start, int64_t end) {
    return changeMedia(slide, source, [&](Media& media) { media.timing.setCut(start, end); });
}

int32_t apiSetMediaRepeat(Slide* slide, SlideSource* source) {
    return apiSetMediaRepeat2(slide, source, 1);
}

int32_t apiSetMediaRepeat2(Slide* slide, SlideSource* source, int32_t repeat) {
    return changeMedia(slide, source, [&](Media& media) { media.timing.repeat = repeat != 0; });
}

int32_t apiSetMediaPlaySpeed(Slide* slide, SlideSource* source, double speed) {
    return changeMedia(slide, source, [&](Media& media) {
        // Checked before the assignment, so a refused speed leaves the old one in force.
        require(isValidSpeed(speed));
        media.timing.speed = speed;
    });
}

int32_t apiSetMediaCurveRate(Slide* slide, SlideSource* source, const SpeedCurvePoint* points, int32_t count) {
    return changeMedia(slide, source, [&](Media& media) { media.timing.curve = SpeedCurve::make(points, count); });
}

int32_t apiSetMediaRotateAngle(Slide* slide, SlideSource* source, int32_t degrees) {
    return changeMedia(slide, source, [&](Media& media) { media.rotation = quarterTurns(degrees); });
}

int32_t apiSetMediaFlip(Slide* slide, SlideSource* source, int32_t mirror) {
    // The two flags combined are the largest known value. Anything outside the range, such as -1,
    // turns mirroring off and the call still succeeds.
    const bool known = mirror >= 0 && mirror <= (kMirrorHorizontal | kMirrorVertical);
    return changeMedia(slide, source, [&](Media& media) { media.mirror = known ? mirror : 0; });
}

int32_t apiSetMediaClipList(Slide* slide, SlideSource* source, int32_t count, const ClipListEntry* entries) {
    return changeMedia(slide, source, [&](Media& media) { media.clipList = sortedClips(entries, count); });
}

int32_t apiSetMediaVideoFilter(Slide* slide, SlideSource* source, const FilterNode* filters) {
    // Filters belong to the source record and not to its media. A placement with an effect file
    // uses that file's filters instead of these.
    return withTimeline(slide,
                        [&](Timeline& timeline) { timeline.source(idOf(source)).filters = copyFilters(filters); });
}

int32_t apiSetMediaVideoFFmpegFilter(Slide* slide, SlideSource* source, const char* text) {
    return withSlide(slide, [&](Slide& owner) {
        const std::string chain = textOrEmpty(text);
        // A chain that fails its trial never reaches the assignment, so the previous text stays.
        // Empty text skips the trial and removes the filter.
        if (!chain.empty()) tryPictureChain(chain, owner.state->timeline.lock()->source(idOf(source)).media->path);
        owner.state->timeline.lock()->source(idOf(source)).media->filterText = chain;
    });
}

int32_t apiCheckVideoFFmpegFilter(const char* text) {
    return guarded([&] {
        const std::string chain = textOrEmpty(text);
        if (!chain.empty()) tryPictureChain(chain);
    });
}

int32_t apiSetMediaUserDraw(Slide* slide, SlideSource* source, QZUserDrawCallback callback, void* user) {
    return changeMedia(slide, source, [&](Media& media) {
        // Both fields change under one lock, so a reader that holds it cannot pair the new
        // callback with the old user pointer.
        media.userDraw = callback;
        media.userDrawUser = user;
    });
}

int32_t apiSetMediaTryBigImage(Slide* slide, SlideSource* source, int32_t enabled) {
    return changeMedia(slide, source, [&](Media& media) { media.tryBigImage = enabled != 0; });
}

int32_t apiSetMediaPrePreview(Slide* slide, SlideSource* source) {
    // Makes upcomingStarts report this source's elements up to five seconds ahead instead of one.
    return changeMedia(slide, source, [](Media& media) { media.openEarly = true; });
}

int32_t apiGetMediaSnapshot(Slide* slide, SlideSource* source, int32_t width, int32_t height, uint8_t* pixels) {
    return withSlide(slide, [&](Slide& owner) {
        owner.snapshots.takeSource(idOf(source), owner.preview->currentTime(), {width, height}, pixels);
    });
}

}  // namespace tervyn
