/*
 * Turns a caller's path into a Media record and lets go of feeds that timeline edits have dropped.
 * A path goes through checkedPath first, then describeMedia asks the slide's state about it unless
 * it is one of the special names.
 */
#include "engine/exports/slide_handle.h"

#include <cstring>

#include "engine/model/feeds.h"

namespace tervyn::engine {
namespace {
constexpr int64_t kShortestVideo = 50 * kMillisecond;
}

std::string checkedPath(const char* path, std::source_location where) {
    // The scan stops one character past the limit, so 2047 characters pass and 2048 fail.
    require(path && *path && strnlen(path, kMaxPathLength + 1) <= kMaxPathLength, where);
    return path;
}

Media describeMedia(Slide& slide, const std::string& path) {
    if (path == kGroupVideoSource) return {.kind = MediaKind::GroupPicture, .path = path};
    if (path == kMainPictureSource) return {.kind = MediaKind::MainPicture, .path = path};
    const VideoDescription description = slide.state->describe(path);
    // A file that only has sound may stand in a scene; it shows nothing.
    if (!description.hasVideo) return {.kind = MediaKind::Blank, .path = path};
    return {.kind = description.duration < kShortestVideo ? MediaKind::Still : MediaKind::Video,
            .path = path,
            .timing = {.duration = description.duration}};
}

void releaseDroppedFeeds(Slide& slide) {
    // The list is emptied under the lock, which ends with this statement.
    const auto feeds = std::exchange(slide.state->timeline.lock()->droppedFeeds, {});
    for (const auto& feed : feeds) feed->disconnect();
}

}  // namespace tervyn::engine
