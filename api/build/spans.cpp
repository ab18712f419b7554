#include "api/build/spans.h"

#include <algorithm>

#include "core/numeric.h"

namespace tervyn {
namespace {

int64_t playedOnce(const Media& media, int64_t sourceLength) {
    return media.speedCurve.empty() ? playedLength(sourceLength, media.speed) : media.curveDuration;
}

// How long a media shows whose timeline names no end.
int64_t openLength(const Scene& scene, const Media& media) {
    if (media.isStill() || media.repeat) return scene.length();
    return std::max(media.duration, playedOnce(media, media.duration));
}

int64_t soundLength(const Media& media) {
    if (media.timeline.end <= 0) return kMaxTime;
    const bool endsWithCut = !media.repeat && media.cut.end > 0;
    return std::min(media.timeline.length(), endsWithCut ? playedOnce(media, media.cut.length()) : kMaxTime);
}

// How long before its end a scene lies wholly under the next one: after an overlap transition that is shorter than
// the overlap, until the scene ends, as long as the next one lasts that long.
int64_t coveredTail(const Scene& scene) {
    const Transition outgoing = scene.outgoing();
    const Scene* next = scene.transitionPartner;
    if (outgoing.mode != TransitionMode::Overlap || !next || next->end < scene.end) return 0;
    return std::max(outgoing.lead - outgoing.duration, int64_t{0});
}

}  // namespace

TimeSpan pictureSpan(const Scene& scene, const Media& media) {
    if (media.timeline.end > 0) return media.timeline;
    return {media.timeline.start, media.timeline.start + openLength(scene, media)};
}

TimeSpan soundSpan(const Scene& scene, const Media& media) {
    const int64_t start = std::clamp(scene.start + media.timeline.start, int64_t{0}, std::max(scene.end, scene.start));
    // A sound is not heard where its picture is no longer seen.
    const int64_t end = scene.end - coveredTail(scene);
    return {start, std::max(std::min(start + soundLength(media), end), start)};
}

}  // namespace tervyn
