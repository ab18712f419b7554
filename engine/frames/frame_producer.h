#pragma once

#include <map>
#include <set>

#include "engine/frames/frame_list.h"
#include "engine/frames/picture_reader.h"
#include "platform/files.h"

namespace tervyn::engine {

struct FrameRequest {
    int64_t time = 0;
    std::optional<PixelSize> size;   // the slide's frame size without one
    std::optional<FrameGrid> ahead;  // the frames that will be asked for next, if any
    int32_t flags = 0;
    std::stop_token stop;
};

// Makes the frame lists of one preview, export or series of snapshots, on one thread at a time.
// It holds readers only for what the frame shows and what is about to be shown.
class FrameProducer final : private PictureSupplier {
public:
    enum class Purpose {
        Preview,  // a file that cannot be read is reported and left out
        Output,   // it makes the frame fail
    };

    FrameProducer(SlideState& slide, Purpose purpose) : slide_(slide), purpose_(purpose) {}

    std::unique_ptr<FrameList> produce(const FrameRequest& request);
    // The picture of a layer, outside any frame; null for a feed that has none yet.
    PicturePtr pictureOf(const Layer& layer) override;

private:
    struct Reader {
        Reader(const PictureRecipe& recipe, Callback<LoadImageCallback> loadImage);

        std::optional<FileStamp> file;  // of a still, taken before it was read
        PictureReader pictures;
        bool reported = false;
        std::optional<PicturePtr> bigImage;  // null when the owner was asked and has none
    };
    // Shared by the consecutive scenes of one take.
    using ReaderPtr = std::shared_ptr<Reader>;
    struct FeedFilter {
        std::string chain;
        // It outlives each request, so no request's stop ends it.
        PictureFilter filter{chain, {}};
    };

    PicturePtr grayImageOf(const Layer& layer) override;

    FramePlan schedule(const FrameRequest& request);
    void dropReplacedStills();
    Reader& readerFor(const PictureRecipe& recipe);
    void continueReaders(const FramePlan& before, const FramePlan& plan);
    void separateSharers(const FramePlan& plan);
    // A picture that only adds to another, such as a mask, is left out when it cannot be read, whatever the purpose.
    enum class Role { Main, Addition };
    PicturePtr read(const PictureRecipe& recipe, int64_t time, Role role = Role::Main);
    PicturePtr bigImageOr(PicturePtr picture, const PictureRecipe& recipe);
    PicturePtr filtered(PicturePtr picture, const Media& media);
    PicturePtr writableCopy(const Picture& picture);

    SlideState& slide_;
    Purpose purpose_;
    FrameRequest request_;
    std::map<PictureRecipe, ReaderPtr> readers_;
    std::set<PictureRecipe> leftOut_;  // additions that failed, not read again while a run of frames needs them
    std::map<Id, FeedFilter> feedFilters_;
    PictureConverter converter_;
};

}  // namespace tervyn::engine
