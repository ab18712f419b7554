/*
 * Turns the parameter blocks of the public interface into the records of a timeline, and hands out
 * their ids. Placement::from limits or refuses values and copies what the block points to, so the
 * block may go afterwards. The time ranges treat an end of 0 as open, and Sound::heard settles
 * what that means for a sound.
 */
#include "engine/model/records.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/base/failure.h"
#include "platform/text.h"

namespace tervyn::engine {
namespace {

// Out of range values are limited: 150 gives 1 and -5 gives 0.
double shareOf(int32_t percent) {
    return std::clamp(percent, 0, 100) / 100.0;
}

PixelRect checked(const PixelRect& rect) {
    require(std::isfinite(rect.width()) && std::isfinite(rect.height()));
    return rect;
}

// The node points into the local path, which is fine because copyFilters copies the bytes before
// the return. The size includes the closing zero.
FilterListPtr transitionNode(const EffectFileParam& file) {
    std::string path(fieldText(file.path));
    const FilterNode node{.kind = VFT_ID_TRANSITION_IN,
                          .enabled = 1,
                          .dataSize = static_cast<int32_t>(path.size() + 1),
                          .data = path.data()};
    return copyFilters(&node);
}

std::optional<TransitionHalf> halfOf(const void* extra) {
    int32_t half = 0;
    // memcpy makes no demand on the alignment of extra.
    if (extra) std::memcpy(&half, extra, sizeof half);
    if (half == 1) return TransitionHalf::First;
    if (half == 2) return TransitionHalf::Second;
    return std::nullopt;
}

}  // namespace

Id newId() {
    static std::atomic<Id> lastId{0};
    // Counts before it returns, so the first id is 1 and 0 stays free for none.
    return ++lastId;
}

// An end rectangle of zero means no movement and takes the start's value. Transparency is turned
// round: 30 percent gives an opacity of 0.7.
Placement Placement::from(const ElementMoveParam& param, MediaKind kind) {
    Placement placement{
        .motion = param.motion,
        .wipe = param.wipe ? param.wipe->shape : WipeShape::Left,
        .clipStart = checked(param.clipStart),
        .clipEnd = checked(param.clipEnd.isZero() ? param.clipStart : param.clipEnd),
        .displayStart = checked(param.displayStart),
        .displayEnd = checked(param.displayEnd.isZero() ? param.displayStart : param.displayEnd),
        .rotationStart = static_cast<double>(param.rotationStart),
        .rotationEnd = static_cast<double>(param.rotationEnd),
        .opacity = 1 - shareOf(param.transparency),
        .fadeIn = clampTime(param.fadeIn),
        .fadeOut = clampTime(param.fadeOut),
        .fadeInAmount = shareOf(param.fadeInAmount),
        .fadeOutAmount = shareOf(param.fadeOutAmount),
        .hasAlpha = param.alphaMode >= kAlphaModeTransparent,
    };
    if (const GrayImageParam* gray = param.grayImage) {
        placement.grayImagePath = fieldText(gray->path);
        placement.grayImageIsMask = gray->markers[0] == kMaskImageMarker && gray->markers[1] == kMaskImageMarker;
    }
    if (param.effectFile) placement.effectFile = transitionNode(*param.effectFile);
    if (kind == MediaKind::GroupPicture) placement.half = halfOf(param.extra);
    return placement;
}

void Element::setTimeline(const ElementTimeline& timeline) {
    range = TimeRange::clamped(timeline.start, timeline.end);
    playedBefore = std::clamp<int64_t>(timeline.sourceStart, 0, kEndless);
}

// A feed has no length, so without an end it is heard for ever. Otherwise, from 2 s to 10 s with a
// pass of 5 s, a sound is heard until 7 s, or until 10 s if it repeats.
TimeRange Sound::heard() const {
    if (silent) return {};
    if (chain.feed) return {range.start, range.end > 0 ? range.end : kEndless};
    return {range.start, chain.timing.repeat ? end() : std::min(end(), range.start + chain.timing.playedLength())};
}

}  // namespace tervyn::engine
