#include "api/build/spans.h"

#include <algorithm>

#include "core/numeric.h"

namespace tervyn {
namespace {

int64_t playedOnce(const Media& media, int64_t sourceLength) {
    return media.speedCurve.empty() ? playedLength(sourceLength, media.speed) : media.curveDuration;
}

}  // namespace

TimeSpan pictureSpan(const Scene& scene, const Media& media) {
    if (media.timeline.end > 0) return media.timeline;
    const bool fillsScene = media.isStill() || media.repeat;
    const int64_t length = fillsScene ? scene.length() : std::max(media.duration, playedOnce(media, media.duration));
    return {media.timeline.start, media.timeline.start + length};
}

TimeSpan soundSpan(const Scene& scene, const Media& media) {
    const int64_t start = std::clamp(scene.start + media.timeline.start, int64_t{0}, std::max(scene.end, scene.start));
    if (media.timeline.end <= 0) return {start, std::max(scene.end, start)};

    const bool endsWithCut = !media.repeat && media.cut.end > 0;
    const int64_t length = endsWithCut ? std::min(playedOnce(media, media.cut.length()), media.timeline.length())
                                       : media.timeline.length();
    return {start, std::max(std::min(start + length, scene.end), start)};
}

}  // namespace tervyn
