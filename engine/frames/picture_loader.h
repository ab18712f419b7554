#pragma once

#include <optional>

#include "engine/base/filter_graph.h"
#include "engine/decode/picture.h"
#include "engine/decode/video_cursor.h"
#include "engine/model/slide_state.h"

namespace tervyn::engine {

// Which pictures of which file. Equal recipes share one reader.
struct PictureRecipe {
    enum class Use { Video, Still, Mask };

    Use use = Use::Video;
    Id media = 0;  // of a video, which has a position of its own; all users of a still share it
    std::string path;
    std::string filterText;
    bool bgra = false;

    auto operator<=>(const PictureRecipe&) const = default;
};

// A copy of the pixels that an image callback describes; nothing when the description makes no sense.
std::optional<Picture> describedPicture(const ImageDescription& description);

// Runs an FFmpeg filter chain over pictures that arrive in any order, one out for one in. A stop ends the chain's
// worker, and the picture that waits for it throws.
class PictureFilter {
public:
    PictureFilter(std::string chain, std::stop_token stop) : chain_(std::move(chain)), stop_(std::move(stop)) {}
    FramePtr apply(const AVFrame& frame);

private:
    bool buildGraph(const AVFrame& like, bool again);

    std::string chain_;
    std::stop_token stop_;
    std::optional<FilterGraph> graph_;
    std::pair<PixelSize, int> input_;
    bool unfit_ = false;  // for pictures of the input's shape
    bool spent_ = false;  // the chain gave as many as are taken for one picture, and would give more
    int64_t lastTime_ = 0;
};

// Follows a recipe on the calling thread. The file is opened by the first load.
class PictureLoader {
public:
    PictureLoader(PictureRecipe recipe, Callback<LoadImageCallback> loadImage, std::stop_token stop);

    PicturePtr load(int64_t time);

private:
    PicturePtr loadVideoFrame(int64_t time);
    PicturePtr loadStill();
    std::optional<Picture> askOwner() const;
    Picture prepare(const AVFrame& frame);

    PictureRecipe recipe_;
    Callback<LoadImageCallback> loadImage_;
    std::stop_token stop_;
    std::optional<VideoCursor> cursor_;
    PictureFilter filter_;
    PictureConverter converter_;
    PicturePtr last_;
    int64_t lastTime_ = 0;
};

}  // namespace tervyn::engine
