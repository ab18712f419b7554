#include "engine/frames/frame_producer.h"

#include "engine/base/engine_log.h"
#include "engine/model/feeds.h"

namespace tervyn::engine {
namespace {

constexpr int kFramesAhead = 3;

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

struct Outlook {
    FramePlan now;
    std::vector<FramePlan> nextFrames;
    std::vector<FramePlan> nextStarts;
};

Outlook lookAhead(const Timeline& timeline, const FrameRequest& request) {
    Outlook outlook{.now = planFrame(timeline, request.time)};
    if (!request.ahead) return outlook;
    const FrameGrid& grid = *request.ahead;
    for (int step = 1; step <= kFramesAhead; ++step) {
        outlook.nextFrames.push_back(planFrame(timeline, grid.timeOf(grid.indexAt(request.time) + step)));
    }
    for (const int64_t start : upcomingStarts(timeline, request.time)) {
        outlook.nextStarts.push_back(planFrame(timeline, grid.timeOf(grid.indexAt(start - 1) + 1)));
    }
    return outlook;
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
    // A frame asked for alone, as a snapshot is, tries again what was left out; one of a run of frames does not.
    if (!request.ahead) leftOut_.clear();
    // What was left out is not read ahead.
    const auto reader = [&](const PictureRecipe& recipe) {
        return leftOut_.contains(recipe) ? nullptr : &readerFor(recipe).pictures;
    };
    forEachNeed(outlook.now, [&](const PictureRecipe& recipe, int64_t time) {
        if (needed.insert(recipe).second) {
            if (PictureReader* pictures = reader(recipe)) pictures->advanceTo(time);
        }
    });
    for (const FramePlan& plan : outlook.nextFrames) {
        forEachNeed(plan, [&](const PictureRecipe& recipe, int64_t time) {
            needed.insert(recipe);
            if (PictureReader* pictures = reader(recipe)) pictures->prefetch(time);
        });
    }
    for (const FramePlan& plan : outlook.nextStarts) {
        forEachNeed(plan, [&](const PictureRecipe& recipe, int64_t time) {
            // A reader that is already in use must not run ahead of the frames in between.
            if (!needed.insert(recipe).second) return;
            if (PictureReader* pictures = reader(recipe)) pictures->advanceTo(time);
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
        return file && file != reader.file;
    });
}

FrameProducer::Reader& FrameProducer::readerFor(const PictureRecipe& recipe) {
    return readers_.try_emplace(recipe, recipe, slide_.callbacks.copy().loadImage).first->second;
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
