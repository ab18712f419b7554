// The nodes that hold times. A media's records count from the media or its scene; nodes count on the timeline.
#include <algorithm>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/main_track.h"
#include "core/numeric.h"
#include "effects/filter_data.h"
#include "effects/filter_list/node_groups.h"
#include "effects/recent_cache.h"
#include "platform/text.h"
#include "platform/units.h"

namespace tervyn {
namespace {

constexpr size_t kKeptAnimationConfigs = 256;

float seconds(int64_t microseconds) {
    return static_cast<float>(toSeconds(microseconds));
}

int64_t sceneStartOf(const Media& media) {
    return media.scene ? media.scene->start : 0;
}

// Media times count from the scene: a media at 2,000,000 in a scene that starts at 5,000,000
// starts at 7,000,000 on the timeline.
int64_t startOf(const Media& media) {
    return sceneStartOf(media) + media.timeline.start;
}

// The media must have a scene.
int64_t endOf(const Media& media) {
    // An end that is not positive means that the media lasts as long as its scene.
    return media.timeline.end > 0 ? media.scene->start + media.timeline.end : media.scene->end;
}

KeyFramePlacement keyFramePlacementOf(const Media& media) {
    QZRect clip = media.clipRect;
    // A right or bottom of 0 counts as not set. An all-zero rectangle thus becomes the whole
    // picture and is not taken as clipped.
    if (clip.right == 0) clip.right = 1;
    if (clip.bottom == 0) clip.bottom = 1;
    const bool clipped = clip.left != 0 || clip.top != 0 || clip.right != 1 || clip.bottom != 1;
    // A quarter turn swaps the sides: 1920 by 1080 gives 1080 / 1920 = 0.5625.
    const double upright = media.isQuarterTurned() ? static_cast<double>(media.height) / media.width
                                                   : static_cast<double>(media.width) / media.height;
    // Tested apart from the division above, whose result is discarded here when a side is missing.
    const bool sized = media.width > 0 && media.height > 0;
    return {media.displayMode, sized ? upright * media.pixelShape(clipped) : 0, clip};
}

template <typename Region>
TimeWindow windowOf(const Region& region, const Media& media) {
    // Without a scene the window is the default one, from 0 with an open end.
    if (!media.scene) return {};
    // A region without times runs from the media's start to the end of the scene, even if the
    // media ends earlier.
    if (region.start <= 0 && region.end <= 0) return {startOf(media), media.scene->end};
    // The region of an effect layer is timed as the layer itself is, on the timeline.
    const int64_t origin = media.scene->kind == SceneKind::Effect ? 0 : startOf(media);
    // With an origin of 7,000,000, a region from 1,000,000 to 3,000,000 becomes 8,000,000 to
    // 10,000,000. A missing end stays 0, which TimeWindow reads as open.
    return {origin + region.start, region.end > 0 ? origin + region.end : 0};
}

void setSceneSpan(FilterNode& node, const Scene* scene) {
    if (!scene) return;
    // The scene's times go in as they are, in microseconds, whereas setTimes converts to seconds.
    node.startTime = static_cast<float>(scene->start);
    node.endTime = static_cast<float>(scene->end);
}

// How far a scene's transition reaches into each of the two scenes it joins.
float transitionSeconds(const Scene* scene) {
    if (!scene || scene->transition.duration <= 0) return 0;
    const TransitionMode mode = scene->transition.mode;
    // In these modes the two scenes share the transition: 2,000,000 microseconds reach 1 second
    // into each. In the others the full 2 seconds count.
    const bool shared = mode == TransitionMode::None || mode == TransitionMode::Centered;
    return seconds(scene->transition.duration) / (shared ? 2 : 1);
}

void setTimes(FilterNode& node, const Media& media, TimeWindow window) {
    node.startTime = seconds(window.start);
    node.endTime = seconds(window.end);
    // A transition is stored in the scene before it, so the way in comes from the previous scene
    // and the way out from the media's own. A null scene gives 0.
    node.transitionIn = transitionSeconds(QZFindPrevScene(projectOf(media), media.scene));
    node.transitionOut = transitionSeconds(media.scene);
}

bool hasOtherPasses(const std::string& config) {
    // Never destroyed: a host's thread may still be in a setter while the process exits.
    static auto* configs = new ParsedFiles<bool>(kKeptAnimationConfigs);
    // The result is looked up by path, with the JSON file read in the loader. The loader must not
    // return null, because the result is dereferenced at once.
    return *configs->get(config, [](const std::string& path) {
        const JsonDocument document = JsonDocument::load(path);
        return std::make_shared<const bool>(static_cast<bool>(document.root()["other"]));
    });
}

AnimationData dataOf(const Animation& animation, int64_t cycleDuration = 0) {
    AnimationData data{.cycleSeconds = seconds(cycleDuration)};
    setFieldText(data.path, animation.config);
    return data;
}

TimeWindow windowFrom(int64_t start, const Animation& animation, const Media& media) {
    // Without a duration the animation lasts to the media's end. This reaches endOf, so callers
    // check for a scene first.
    return {start, animation.duration > 0 ? start + animation.duration : endOf(media)};
}

// An entrance or a combined animation.
void addLeadingAnimation(FilterListWriter& list, const Media& media, const Animation& animation,
                         int64_t cycleDuration) {
    // Without a scene there is no node at all, unlike the exit animation and the special effect,
    // whose nodes are then added without times.
    if (animation.config.empty() || !media.scene) return;
    const TimeWindow window = windowFrom(startOf(media) + animation.start, animation, media);
    setTimes(list.add(VFT_ID_ANIMATION, dataOf(animation, cycleDuration)), media, window);
    // The second node shares the window of the first but carries no cycle, as dataOf defaults it
    // to 0.
    if (hasOtherPasses(animation.config)) setTimes(list.add(VFT_ID_ANIMATION_OTHER, dataOf(animation)), media, window);
}

void addExitAnimation(FilterListWriter& list, const Media& media, const Animation& animation) {
    if (animation.config.empty()) return;
    FilterNode& node = list.add(VFT_ID_ANIMATION, dataOf(animation));
    if (!media.scene) return;
    // An exit without a start of its own is laid against the media's end: with an end at
    // 10,000,000 and a duration of 1,500,000 it starts at 8,500,000.
    const int64_t start = animation.start > 0 ? startOf(media) + animation.start : endOf(media) - animation.duration;
    setTimes(node, media, windowFrom(start, animation, media));
}

void addSpecialEffect(FilterListWriter& list, const Media& media, const SpecialEffect& effect) {
    if (effect.config.empty()) return;
    SpecialEffectData data{.wholePicture = effect.wholePicture};
    setFieldText(data.path, effect.config);
    FilterNode& node = list.add(VFT_ID_SPECIAL_EFFECT, data);
    if (!media.scene) return;
    // Both times of the effect count from the media's start, not the scene's.
    setTimes(node, media, {startOf(media) + effect.start, effect.end > 0 ? startOf(media) + effect.end : endOf(media)});
}

}  // namespace

void addRegions(FilterListWriter& list, const Media& media) {
    for (const MosaicRegion& mosaic : media.regions.mosaics) {
        list.add(VFT_ID_MOSAIC, RegionData{windowOf(mosaic, media), mosaic.rect, mosaic.strength});
    }
    for (const DeLogoRegion& deLogo : media.regions.deLogos) {
        list.add(VFT_ID_DELOGO, RegionData{windowOf(deLogo, media), deLogo.rect});
    }
    for (const BlurItem& item : media.effects.blurs) {
        const QZBlur blur{.type = QZ_BLUR_GAUSSIAN, .strength = item.intensity};
        list.add(VFT_ID_BLUR, BlurData{blur, item.rect, windowOf(item, media)});
    }
    for (const ZoomRegion& zoom : media.regions.zooms) {
        const auto [left, top, right, bottom] = zoom.rect;
        // The origin is the scene's start, so the zoom's own time is passed on unchanged beside
        // it.
        list.add(VFT_ID_ZOOM, ZoomItem{sceneStartOf(media), zoom.time, zoom.duration, left, top, right, bottom});
    }
}

void addMask(FilterListWriter& list, const Media& media) {
    if (!media.effects.mask) return;
    const MediaMask& mask = *media.effects.mask;
    // paramCount must equal the number of records appended below, since params() trusts it when it
    // reads past the header.
    MaskData header{.origin = sceneStartOf(media), .paramCount = mask.params.size()};
    setFieldText(header.vertexPath, mask.vertexPath);
    setFieldText(header.fragmentPath, mask.fragmentPath);
    setFieldText(header.texturePath, mask.texturePath);

    // The render looks between consecutive key frames, so they go in time order, however the host added them; the
    // base parameters, which have no time, stay ahead of them.
    std::vector<const MediaMaskParam*> inTimeOrder;
    // Pointers are sorted rather than records, as the media is const and keeps the host's order.
    // The stable sort leaves records of equal time in the order they were added.
    for (const MediaMaskParam& param : mask.params) inTimeOrder.push_back(&param);
    std::ranges::stable_sort(inTimeOrder, {}, [](const MediaMaskParam* param) { return param->time; });
    // Header and records form one block without a gap, because MaskData::params starts reading
    // right behind the header. The records are read back as QZMaskKeyFrame, so MediaMaskParam has
    // to keep that layout.
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (const MediaMaskParam* param : inTimeOrder) bytes.append(reinterpret_cast<const char*>(param), sizeof *param);
    setSceneSpan(list.addBytes(VFT_ID_MASK, bytes.data(), bytes.size()), media.scene);
}

void addDoodleMosaic(FilterListWriter& list, const Media& media) {
    const DoodleParam* doodle = media.effects.doodleMosaic;
    if (!doodle) return;
    FilterNode& node = list.add(VFT_ID_DOODLE_MOSAIC, *doodle);
    // The node's data is built from the doodle's value, while extra is the host's own pointer.
    node.extra = doodle;
    setSceneSpan(node, media.scene);
}

void addAnimations(FilterListWriter& list, const Media& media) {
    // The order of the nodes is entrance, combined, exit, then the special effect. Only the
    // combined animation passes on a cycle.
    addLeadingAnimation(list, media, media.animations.in, 0);
    addLeadingAnimation(list, media, media.animations.combined, media.animations.cycleDuration);
    addExitAnimation(list, media, media.animations.out);
    addSpecialEffect(list, media, media.specialEffect);
}

// The renders look between consecutive key frames, so they go in time order, however the host added them.
void addKeyFrames(FilterListWriter& list, const Media& media) {
    std::vector<const QZKeyFrame*> inTimeOrder;
    for (const QZKeyFrame& block : media.effects.keyFrames) inTimeOrder.push_back(&block);
    std::ranges::stable_sort(inTimeOrder, {}, [](const QZKeyFrame* block) { return block->time; });
    for (const QZKeyFrame* block : inTimeOrder) {
        KeyFrameData data{*block, sceneStartOf(media), keyFramePlacementOf(media)};
        // Only the node's copy gets the bounded time. The media's record is left alone, and the
        // sort above used the unbounded value.
        data.block.time = boundedTime(block->time);
        FilterNode& node = list.add(VFT_ID_KEYFRAME, data);
        // Both times are the origin, not a span: in a scene that starts at 5 seconds each node
        // says 5, and a block time of 1,000,000 means second 6 on the timeline.
        node.startTime = node.endTime = seconds(data.origin);
    }
}

}  // namespace tervyn
