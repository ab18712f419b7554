#include "engine/frames/frame_producer.h"

#include "engine/base/engine_log.h"
#include "engine/model/feeds.h"

namespace tervyn::engine {
namespace {

constexpr int kFramesAhead = 3;
// How far past the end of a scene the next one of the same file may start and still go on with its reader. Seeking
// forwards to a nearer key frame is the cursor's own choice.
constexpr int64_t kLongestSkip = kSecond;
// The end of a scene lies a millisecond inside its cut.
constexpr int64_t kEndSlack = kMillisecond;

std::optional<PictureRecipe> recipeOf(const Media& media) {
    if (media.kind == MediaKind::Video) {
        return PictureRecipe{PictureRecipe::Use::Video, media.id, media.path, media.filterText, !!media.userDraw};
    }
    if (media.kind == MediaKind::Still) {
        return PictureRecipe{PictureRecipe::Use::Still, 0, media.path, media.filterText, true};
    }
    return std::nullopt;
}

PictureRecipe grayRecipeOf(const Placement& placement) {
    return {.use = placement.grayImageIsMask ? PictureRecipe::Use::Mask : PictureRecipe::Use::Still,
            .path = placement.grayImagePath,
            .bgra = true};
}

// Calls visit(recipe, time) for every picture that the plan takes from a file.
template <class Visit>
void forEachNeed(const FramePlan& plan, Visit&& visit) {
    forEachLeaf(plan.layers, [&](const Layer& layer) {
        if (const std::optional<PictureRecipe> recipe = recipeOf(layer.media)) visit(*recipe, layer.sourceTime);
        if (!layer.placement.grayImagePath.empty()) visit(grayRecipeOf(layer.placement), 0);
    });
}

struct Start {
    FramePlan before;  // the last frame before it
    FramePlan first;
};

struct Outlook {
    FramePlan now;
    std::vector<FramePlan> nextFrames;
    std::vector<Start> nextStarts;
};

Outlook lookAhead(const Timeline& timeline, const FrameRequest& request) {
    Outlook outlook{.now = planFrame(timeline, request.time)};
    if (!request.ahead) return outlook;
    const FrameGrid& grid = *request.ahead;
    for (int step = 1; step <= kFramesAhead; ++step) {
        outlook.nextFrames.push_back(planFrame(timeline, grid.timeOf(grid.indexAt(request.time) + step)));
    }
    for (const int64_t start : upcomingStarts(timeline, request.time)) {
        const int64_t before = grid.indexAt(start - 1);
        outlook.nextStarts.push_back(
            {planFrame(timeline, grid.timeOf(before)), planFrame(timeline, grid.timeOf(before + 1))});
    }
    return outlook;
}

// Whether the second picture may be read on by the reader of the first: a video of the same file, unfiltered, whose
// readers hold nothing else that differs.
bool sameTake(const PictureRecipe& first, const PictureRecipe& second) {
    return first.use == PictureRecipe::Use::Video && second.use == first.use && first.media != second.media &&
           first.path == second.path && first.bgra == second.bgra && first.filterText.empty() &&
           second.filterText.empty();
}

bool goesOn(const Layer& last, const Layer& next) {
    return next.sourceTime >= last.sourceEnd - kEndSlack && next.sourceTime <= last.sourceEnd + kLongestSkip;
}

}  // namespace

std::unique_ptr<FrameList> FrameProducer::produce(const FrameRequest& request) {
    request_ = request;
    FramePlan plan = schedule(request);
    const PixelSize size = request.size.value_or(plan.frameSize);
    auto list = std::make_unique<FrameList>(std::move(plan), size, static_cast<PictureSupplier&>(*this));
    list->info().flags = request.flags;
    return list;
}

FrameProducer::Reader::Reader(const PictureRecipe& recipe, Callback<LoadImageCallback> loadImage)
    : file(recipe.use == PictureRecipe::Use::Video ? std::nullopt : fileStamp(recipe.path)),
      pictures(recipe, loadImage) {}

// Sets all readers to work before any is waited for, and closes those that nothing needs.
FramePlan FrameProducer::schedule(const FrameRequest& request) {
    dropReplacedStills();
    Outlook outlook = lookAhead(*slide_.timeline.lock(), request);
    std::set<PictureRecipe> needed;
    std::set<const Reader*> busy;  // given a time in this round
    // A frame asked for alone, as a snapshot is, tries again what was left out; one of a run of frames does not.
    if (!request.ahead) leftOut_.clear();
    // What was left out is not read ahead.
    const auto reader = [&](const PictureRecipe& recipe) {
        return leftOut_.contains(recipe) ? nullptr : &readerFor(recipe);
    };
    separateSharers(outlook.now);
    forEachNeed(outlook.now, [&](const PictureRecipe& recipe, int64_t time) {
        if (!needed.insert(recipe).second) return;
        if (Reader* found = reader(recipe)) {
            found->pictures.advanceTo(time);
            busy.insert(found);
        }
    });
    const FramePlan* before = &outlook.now;
    for (const FramePlan& plan : outlook.nextFrames) {
        continueReaders(*before, plan);
        forEachNeed(plan, [&](const PictureRecipe& recipe, int64_t time) {
            needed.insert(recipe);
            if (Reader* found = reader(recipe)) {
                found->pictures.prefetch(time);
                busy.insert(found);
            }
        });
        before = &plan;
    }
    for (const Start& start : outlook.nextStarts) {
        continueReaders(start.before, start.first);
        forEachNeed(start.first, [&](const PictureRecipe& recipe, int64_t time) {
            // A reader that is already in use must not run ahead of the frames in between.
            if (!needed.insert(recipe).second) return;
            Reader* found = reader(recipe);
            if (found && busy.insert(found).second) found->pictures.advanceTo(time);
        });
    }
    std::erase_if(readers_, [&](const auto& entry) { return !needed.contains(entry.first); });
    std::erase_if(leftOut_, [&](const PictureRecipe& recipe) { return !needed.contains(recipe); });

    std::set<Id> shown;
    forEachLeaf(outlook.now.layers, [&](const Layer& layer) { shown.insert(layer.media.id); });
    std::erase_if(feedFilters_, [&](const auto& entry) { return !shown.contains(entry.first); });
    return std::move(outlook.now);
}

// A still keeps its picture for as long as its reader lives, so a file put at its path or written over is read by a
// new one. One that has gone keeps what was read.
void FrameProducer::dropReplacedStills() {
    std::erase_if(readers_, [](const auto& entry) {
        const auto& [recipe, reader] = entry;
        if (recipe.use == PictureRecipe::Use::Video) return false;
        const std::optional<FileStamp> file = fileStamp(recipe.path);
        return file && file != reader->file;
    });
}

FrameProducer::Reader& FrameProducer::readerFor(const PictureRecipe& recipe) {
    ReaderPtr& reader = readers_[recipe];
    if (!reader) reader = std::make_shared<Reader>(recipe, slide_.callbacks.copy().loadImage);
    return *reader;
}

// A scene that goes on at or a little after where one of the same file stops, as the cuts of a long take do, keeps
// that one's reader: decoding on costs less than going back to a key frame. The two never show at once.
void FrameProducer::continueReaders(const FramePlan& before, const FramePlan& plan) {
    std::vector<std::pair<PictureRecipe, const Layer*>> shown;
    forEachLeaf(plan.layers, [&](const Layer& layer) {
        if (std::optional<PictureRecipe> recipe = recipeOf(layer.media)) shown.emplace_back(std::move(*recipe), &layer);
    });
    const auto usedBesides = [&](const PictureRecipe& recipe, const ReaderPtr& reader) {
        return std::ranges::any_of(shown, [&](const auto& other) {
            const auto found = readers_.find(other.first);
            return other.first != recipe && found != readers_.end() && found->second == reader;
        });
    };
    for (const auto& [recipe, layer] : shown) {
        if (readers_.contains(recipe)) continue;
        forEachLeaf(before.layers, [&](const Layer& last) {
            const std::optional<PictureRecipe> lastRecipe = recipeOf(last.media);
            if (readers_.contains(recipe) || !lastRecipe || !sameTake(*lastRecipe, recipe) || !goesOn(last, *layer))
                return;
            const auto found = readers_.find(*lastRecipe);
            if (found != readers_.end() && !usedBesides(recipe, found->second)) readers_.emplace(recipe, found->second);
        });
    }
}

// No two pictures of one frame share a reader, though an edit may have put side by side scenes that shared one.
void FrameProducer::separateSharers(const FramePlan& plan) {
    std::set<PictureRecipe> seen;
    std::set<const Reader*> users;
    forEachNeed(plan, [&](const PictureRecipe& recipe, int64_t) {
        const auto found = readers_.find(recipe);
        if (found == readers_.end() || !seen.insert(recipe).second) return;
        if (!users.insert(found->second.get()).second) readers_.erase(found);
    });
}

PicturePtr FrameProducer::pictureOf(const Layer& layer) {
    const Media& media = layer.media;
    PicturePtr picture;
    if (const std::optional<PictureRecipe> recipe = recipeOf(media)) {
        picture = read(*recipe, layer.sourceTime, layer.mix == MixMode::Mask ? Role::Addition : Role::Main);
        if (picture && media.tryBigImage && media.kind == MediaKind::Still) picture = bigImageOr(picture, *recipe);
    } else if (media.feed) {
        picture = filtered(media.feed->latest(), media);
    }
    return picture && media.userDraw ? writableCopy(*picture) : picture;
}

PicturePtr FrameProducer::grayImageOf(const Layer& layer) {
    return read(grayRecipeOf(layer.placement), 0, Role::Addition);
}

PicturePtr FrameProducer::read(const PictureRecipe& recipe, int64_t time, Role role) {
    if (role == Role::Addition && leftOut_.contains(recipe)) return nullptr;
    Reader& reader = readerFor(recipe);
    try {
        return slide_.reading(
            recipe.path, [&] { return reader.pictures.get(time, request_.stop); }, request_.stop);
    } catch (const Failure& failure) {
        const bool leftOut = purpose_ == Purpose::Preview || role == Role::Addition;
        if (!leftOut || request_.stop.stop_requested()) throw;
        if (!std::exchange(reader.reported, true)) {
            if (role == Role::Addition)
                logLine(kEngineLogWarning, "%s cannot be read and is left out\n", recipe.path.c_str());
            if (purpose_ == Purpose::Preview) {
                setLastError(failure.code);
                slide_.post(QZ_MESSAGE_MEDIA_FAILED, failure.code);
            }
        }
        // Each later frame would try the file again and log its failure.
        if (role == Role::Addition) leftOut_.insert(recipe);
        return nullptr;
    }
}

PicturePtr FrameProducer::bigImageOr(PicturePtr picture, const PictureRecipe& recipe) {
    const auto loadBigImage = slide_.callbacks.copy().loadBigImage;
    if (purpose_ != Purpose::Preview || !loadBigImage) return picture;
    std::optional<PicturePtr>& bigImage = readerFor(recipe).bigImage;
    if (!bigImage || request_.flags & kFrameMustDraw) {
        bigImage.emplace();
        ImageDescription description{};
        const bool offered = loadBigImage(recipe.path.c_str(), 0, &description) > 0;
        if (std::optional<Picture> big = offered ? describedPicture(description) : std::nullopt) {
            // Clips still refer to the small picture.
            big->sourceSize = picture->sourceSize.turned(picture->rotation).turned(big->rotation);
            markStill(*big);
            bigImage = std::make_shared<const Picture>(std::move(*big));
        }
    }
    return *bigImage ? *bigImage : picture;
}

PicturePtr FrameProducer::filtered(PicturePtr picture, const Media& media) {
    if (!picture || media.filterText.empty()) return picture;
    FeedFilter& feed = feedFilters_[media.id];
    if (feed.chain != media.filterText) feed = FeedFilter{media.filterText};
    const FramePtr frame = sharedFrame(*picture->frame);
    frame->pts = request_.time;
    Picture result = converter_.convert(*feed.filter.apply(*frame));
    result.sourceSize = picture->sourceSize;
    return std::make_shared<const Picture>(std::move(result));
}

PicturePtr FrameProducer::writableCopy(const Picture& picture) {
    const FramePtr bgra = converter_.convertToBgra(*picture.frame).frame;
    return std::make_shared<const Picture>(Picture{.frame = copyFrame(sizeOf(*bgra), AV_PIX_FMT_BGRA, bgra->data[0]),
                                                   .sourceSize = picture.sourceSize,
                                                   .rotation = picture.rotation,
                                                   .opaque = false,
                                                   .premultiplied = picture.premultiplied});
}

}  // namespace tervyn::engine
