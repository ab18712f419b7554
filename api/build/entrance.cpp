/*
 * Turns an entrance kind into engine elements: a moving one for the entrance and a resting one
 * that takes over at the target. QZBuildAnimationElements clears the old elements, splits the span
 * into two timelines and hands an EntrancePlan to addEntranceElements, which image captions call
 * with a plan of their own. motionOf picks the start of the movement by kind, and
 * addEntranceElements fills in its end, fade-in and alpha mode. A mirrored rise adds a third
 * element with a flipped source.
 */
#include "api/build/entrance.h"

#include <algorithm>
#include <cmath>

#include "api/build/engine_calls.h"
#include "platform/units.h"

namespace tervyn {
namespace {

constexpr float kSeedRadius = 2;  // a growing picture starts as a square of 4 x 4 pixels
constexpr int32_t kMirrorFlip = 3;

// The shapes stand at file scope because ElementMoveParam holds only a pointer to one, and
// motionOf returns that after its own locals are gone.
constexpr WipeParam kWipeFromRight{WipeShape::Right};
constexpr WipeParam kWipeFromTop{WipeShape::Top};
constexpr WipeParam kWipeFromBottom{WipeShape::Bottom};
constexpr WipeParam kWipeFromColumn{WipeShape::CentreColumn};
constexpr WipeParam kWipeFromRow{WipeShape::CentreRow};
constexpr MirrorParam kMirror{kMirrorFlip};

// How the picture moves to its target; the caller adds where it ends.
std::optional<ElementMoveParam> motionOf(int32_t kind, const EntrancePlan& plan, const PixelRect& frame) {
    const PixelRect& target = plan.target.display;
    const PixelRect& clip = plan.target.clip;
    const auto [left, top, right, bottom] = target;
    const float width = target.width();
    const float height = target.height();

    const auto moveFrom = [](PixelRect start) {
        return ElementMoveParam{.motion = MotionType::Move, .displayStart = start};
    };
    // The display starts as a one-pixel strip at one edge of the target, filled with the strip at
    // the opposite edge of the clip. Both grow to full size, so the picture seems to come out from
    // behind that edge.
    const auto slideOut = [&](PixelRect start, PixelRect leadingEdge) {
        return ElementMoveParam{
            .motion = MotionType::Move, .clipStart = leadingEdge, .clipEnd = clip, .displayStart = start};
    };
    const auto wipe = [&](const WipeParam* shape) {
        return ElementMoveParam{.motion = MotionType::Wipe, .displayStart = target, .wipe = shape};
    };
    const auto spin = [&](int32_t from, int32_t to) {
        return ElementMoveParam{.displayStart = target,
                                .rotationStart = from,
                                .rotationEnd = to,
                                .rotationCentreX = 0.5f,
                                .rotationCentreY = 0.5f};
    };
    // The seed square lies around the target's centre. With growsFromWholePixel a centre of 100.5
    // becomes 100, so the square spans 98 to 102.
    const auto grow = [&](float centerX, float centerY) {
        const float x = plan.growsFromWholePixel ? std::trunc(centerX) : centerX;
        const float y = plan.growsFromWholePixel ? std::trunc(centerY) : centerY;
        return ElementMoveParam{.motion = MotionType::Grow,
                                .displayStart = {x - kSeedRadius, y - kSeedRadius, x + kSeedRadius, y + kSeedRadius}};
    };

    switch (kind) {
        // Pictures that move in start just outside the frame: with a frame 1280 wide and a target
        // from 200 to 600, this one starts at 1280 to 1680.
        case QZ_ENTER_FROM_RIGHT: return moveFrom({frame.right, top, frame.right + width, bottom});
        case QZ_ENTER_FROM_LEFT: return moveFrom({-width, top, 0, bottom});
        case QZ_ENTER_FROM_BOTTOM: return moveFrom({left, frame.bottom, right, frame.bottom + height});
        case QZ_ENTER_FROM_TOP: return moveFrom({left, -height, right, 0});
        case QZ_ENTER_WIPE_FROM_LEFT: return wipe(nullptr);
        case QZ_ENTER_GROW: return grow(left + width / 2, top + height / 2);
        case QZ_ENTER_SHRINK:
            return moveFrom({left - width / 2, top - height / 2, right + width / 2, bottom + height / 2});
        case QZ_ENTER_SPIN: return spin(0, kFullTurn);
        case QZ_ENTER_SPIN_BACK: return spin(kFullTurn, 0);
        case QZ_ENTER_WIPE_FROM_TOP: return wipe(&kWipeFromTop);
        case QZ_ENTER_WIPE_FROM_RIGHT: return wipe(&kWipeFromRight);
        case QZ_ENTER_WIPE_FROM_BOTTOM: return wipe(&kWipeFromBottom);
        case QZ_ENTER_WIPE_FROM_CENTER_COLUMN: return wipe(&kWipeFromColumn);
        case QZ_ENTER_WIPE_FROM_CENTER_ROW: return wipe(&kWipeFromRow);
        // With a target from 100 to 500 and a clip from 0 to 800, the display starts at 100 to 101
        // and shows the source from 799 to 800.
        case QZ_ENTER_SLIDE_OUT_OF_LEFT:
            return slideOut({left, top, left + 1, bottom}, {clip.right - 1, clip.top, clip.right, clip.bottom});
        case QZ_ENTER_SLIDE_OUT_OF_RIGHT:
            return slideOut({right - 1, top, right, bottom}, {clip.left, clip.top, clip.left + 1, clip.bottom});
        case QZ_ENTER_SLIDE_OUT_OF_TOP:
            return slideOut({left, top, right, top + 1}, {clip.left, clip.bottom - 1, clip.right, clip.bottom});
        case QZ_ENTER_RISE_MIRRORED:
            // The start is a line one pixel high below the target: with a bottom of 400 and a drop
            // of 150 it lies at 550 to 551, and from there it stretches up into the target.
            return moveFrom({left, bottom + plan.mirrorDrop, right, bottom + plan.mirrorDrop + 1});
        default: return std::nullopt;
    }
}

ElementMoveParam restingPlacement(const EntrancePlan& plan) {
    return {.displayStart = plan.target.display,
            .fadeOut = plan.fades.out,
            .fadeOutAmount = kFullFade,
            .alphaMode = plan.alphaMode};
}

int32_t addMirror(VirtualVideoObj& project, const GroupEditor& group, Media& media, const EntrancePlan& plan) {
    PlacedSource& mirror = media.built.mirror;
    // The mirror needs a second source of the same file, because the flip is set on the source and
    // would turn the main picture too. A source left from an earlier entrance is used again.
    if (!mirror.source) mirror.source = apiAddMediaSource(project.slide, media.path.c_str(), 0, 0);
    if (!mirror.source) return loadFailure(project, media.path);

    ElementMoveParam placement = restingPlacement(plan);
    placement.motion = MotionType::Mirror;
    placement.displayEnd = plan.target.display;
    placement.mirror = &kMirror;
    return firstFailure({apiSetMediaFlip(project.slide, mirror.source, kMirrorFlip),
                         apiSetMediaVideoFilter(project.slide, mirror.source, layerTagOf(media).get()),
                         group.add(mirror.element, mirror.source, plan.entranceTimeline, placement)});
}

}  // namespace

int32_t addEntranceElements(VirtualVideoObj& project, Scene& scene, Media& media, const EntrancePlan& plan) {
    auto motion = motionOf(media.entrance.kind, plan, inPixels(kWholeRect, project.renderSize()));
    if (!motion) return kOk;
    motion->displayEnd = plan.target.display;
    motion->fadeIn = plan.fades.in;
    motion->fadeInAmount = kFullFade;
    motion->alphaMode = plan.alphaMode;

    // An element that ends at 0 would last as long as its group.
    const bool lasts = plan.entranceTimeline.end > plan.entranceTimeline.start;
    const bool mirrored = lasts && media.entrance.kind == QZ_ENTER_RISE_MIRRORED;
    const GroupEditor group(project, scene.group);
    MediaHandles& built = media.built;
    return firstFailure({
        lasts ? group.add(built.entrance, built.source, plan.entranceTimeline, *motion) : kOk,
        mirrored ? addMirror(project, group, media, plan) : kOk,
        group.add(built.element, built.source, plan.mainTimeline, restingPlacement(plan)),
    });
}

int32_t removePictureElements(VirtualVideoObj& project, Scene& scene, Media& media) {
    const GroupEditor group(project, scene.group);
    MediaHandles& built = media.built;
    // Only the element of the mirror goes here; its source stays until unbuildMedia removes it.
    // The fades lose their sources as well, and addGroupPicture makes new ones.
    return firstFailure({group.remove(built.element), group.remove(built.entrance), group.remove(built.mirror.element),
                         group.removeWithSource(built.fadeIn), group.removeWithSource(built.fadeOut)});
}

int32_t QZBuildAnimationElements(VirtualVideoObj& project, Scene& scene, Media& media, const MediaPlacement& target,
                                 TimeSpan span) {
    // addEntranceElements overwrites the element handles without looking at them, so the old
    // elements must go first or they would stay in the group with nothing pointing to them.
    if (const int32_t result = removePictureElements(project, scene, media); result < 0) return result;

    // A span end of 0 stands for the end of the scene. With a start of 1000, a scene of 6000 and
    // an entrance of 800, the room is 5000, the entrance covers 1000 to 1800, and the main element
    // follows from 1800 with its source going on at 800.
    const int64_t room = std::max<int64_t>((span.end > 0 ? span.end : scene.length()) - span.start, 0);
    const int64_t length = std::clamp<int64_t>(media.entrance.length, 0, room);
    const int64_t sourceLength = media.cut.end > 0 ? media.cut.length() : media.duration;
    EntrancePlan plan{
        .target = target,
        .mirrorDrop = target.display.height() / 2,
        .growsFromWholePixel = true,
        .entranceTimeline = {.sourceEnd = length, .start = span.start, .end = span.start + length},
        .mainTimeline = {.sourceStart = length,
                         .sourceEnd = sourceLength,
                         .start = span.start + length,
                         .end = span.end},
        .fades = media.viewFades,
        .alphaMode = alphaModeOf(media),
    };
    // The slide-out kinds cut their first strip from the edges of the clip, so an unset clip is
    // replaced by the whole picture.
    if (plan.target.clip.isZero()) plan.target.clip = inPixels(kWholeRect, uprightSize(media));
    return addEntranceElements(project, scene, media, plan);
}

}  // namespace tervyn
