/*
 * Shows a media through a tree of two nodes instead of a plain element, either to blend it over
 * the picture below or to cut it out with a mask video. buildTree makes two leaves, joins them
 * under a father and adds that as a root, for which the engine makes a separate group. The media
 * keeps both root and group, which removeTree needs to take them out again. Its source has to be
 * built beforehand.
 */
#include "api/build/trees.h"

#include <algorithm>

#include "api/build/engine_calls.h"
#include "api/guard.h"
#include "api/media/media_info.h"
#include "core/log.h"
#include "platform/files.h"

namespace tervyn {
namespace {

struct Leaves {
    SlideNode* left;
    SlideNode* right;
};

// An .mp4 file has no transparency, so an overlay or sticker made from one lets its black stay clear.
bool blendsOverPicture(const Scene& scene, const Media& media) {
    return (scene.kind == SceneKind::Overlay || scene.kind == SceneKind::Sticker) &&
           fileExtension(media.path) == ".mp4";
}

Leaves blendLeaves(Slide* slide, const Media& media, const MediaPlacement& placement, TimeSpan time) {
    const auto& [display, clip] = placement;
    // Screen mixing leaves the picture below as it is wherever the media is black: 1 - (1 - 0.4) *
    // (1 - 0) is 0.4 again.
    return {apiAddLeftNode(slide, kMainPictureSource, MixMode::None, time.start, time.end, &display, nullptr),
            apiAddNode3(slide, media.built.source, MixMode::Screen, time.start, time.end, &display, &clip)};
}

// The mask covers the media's picture whatever its own size.
PixelRect maskClip(const Media& media, const PixelRect& clip) {
    const auto mask = describeSource(media.maskVideo);
    if (!mask) return {};
    const PixelRect whole = inPixels(kWholeRect, uprightSize(media));
    // The clip goes through fractions to fit the mask's own size: {480, 0, 1440, 1080} of a
    // 1920x1080 source is {160, 0, 480, 360} in a 640x360 mask. A right or bottom of 0 stays 0 and
    // so still means the edge.
    return inPixels(
        {clip.left / whole.right, clip.top / whole.bottom, clip.right / whole.right, clip.bottom / whole.bottom},
        mask->size);
}

Leaves maskLeaves(Slide* slide, const Media& media, const MediaPlacement& placement, TimeSpan time) {
    const auto& [display, clip] = placement;
    const PixelRect clipOfMask = maskClip(media, clip);
    return {apiAddNode3(slide, media.built.source, MixMode::None, time.start, time.end, &display, &clip),
            apiAddLeftNode(slide, media.maskVideo.c_str(), MixMode::Mask, time.start, time.end, &display, &clipOfMask)};
}

SlideNode* joinLeaves(Slide* slide, Leaves leaves) {
    SlideNode* father =
        leaves.left && leaves.right ? apiCreateFatherNode(slide, leaves.left, leaves.right, MixMode::None) : nullptr;
    if (father) return father;
    // One leaf may have been added although the other failed; it is deleted so that no loose node
    // stays behind.
    for (SlideNode* leaf : {leaves.left, leaves.right}) {
        if (leaf) apiDeleteNode(slide, leaf, 0);
    }
    return nullptr;
}

// The setter took a video; one that has gone since is left out, and the media shows whole.
bool hasMaskVideo(const Media& media) {
    if (media.maskVideo.empty()) return false;
    if (fileExists(media.maskVideo)) return true;
    QZLogPrint(SdkLogLevel::Warning, "%s(%p) %s cannot be read and is left out\n", "QZBuildGroupElement",
               address(media), media.maskVideo.c_str());
    return false;
}

}  // namespace

bool needsTree(const Scene& scene, const Media& media) {
    // Blending is asked first and wins over a mask. The file is looked up, and a missing one
    // logged, only for a media that neither blends nor has an entrance.
    return blendsOverPicture(scene, media) || (media.entrance.kind <= QZ_ENTER_NONE && hasMaskVideo(media));
}

int32_t buildTree(VirtualVideoObj& project, Scene& scene, Media& media, const MediaPlacement& placement,
                  TimeSpan span) {
    Slide* slide = project.slide;
    // Nodes take times on the project's timeline and must not outlast the scene: in a scene from
    // 2000 to 5000, a span of 500 to 4000 becomes 2500 to 5000.
    const int64_t start = std::min(scene.start + span.start, scene.end);
    const TimeSpan time{start, span.end > 0 ? std::min(scene.start + span.end, scene.end) : scene.end};
    const bool blends = blendsOverPicture(scene, media);

    apiSetNodeMediaDumpStatus(slide, 0);
    SlideNode* root = joinLeaves(slide, (blends ? blendLeaves : maskLeaves)(slide, media, placement, time));
    if (!root) return loadFailure(project, blends ? media.path : media.maskVideo);
    // The old tree goes only once the new one is complete, so a file that fails to load leaves the
    // former picture in place.
    if (const int32_t result = removeTree(project, media); result < 0) return result;

    media.built.tree = root;
    if (blends) apiSetNodeRepeat(slide, root);
    apiSetNodeBeforeGroup(slide, scene.group);
    if (const int32_t result = apiAddRootNode(slide, root); result < 0) return result;
    // The group comes into being with the root, so it can be fetched only after that was added.
    media.built.treeGroup = apiGetPreAddedSlideGroup(slide);
    return apiChangeGroupOrderAfterGroup(slide, media.built.treeGroup, scene.group);
}

int32_t removeTree(VirtualVideoObj& project, Media& media) {
    if (media.built.tree) {
        pauseForEdit(project);
        if (const int32_t result = apiDeleteNode(project.slide, media.built.tree, 0); result < 0) return result;
        // Cleared only after the node is gone; if deleting fails, the handle stays for another
        // attempt.
        media.built.tree = nullptr;
    }
    return removeGroup(project, media.built.treeGroup);
}

}  // namespace tervyn
