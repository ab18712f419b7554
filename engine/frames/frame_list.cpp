/*
 * Translates a frame plan into the linked records that the renderer reads. The constructor walks
 * the layers in plan order and describes each as a plain element or as a tree, asking the supplier
 * for pixels on the way. A layer that has no picture or would not be visible is left out of the
 * chain. The records point at one another, at filters inside the plan and at pixels inside the
 * pictures, so the list owns all of these and must outlive the renderer's use of info().
 */
#include "engine/frames/frame_list.h"

#include <cmath>

#include "platform/units.h"

namespace tervyn::engine {
namespace {

// Records hold a pointer to the half, so these constants give it an address that stays valid for
// the whole run.
constexpr TransitionHalf kFirstHalf = TransitionHalf::First;
constexpr TransitionHalf kSecondHalf = TransitionHalf::Second;
constexpr int32_t kBlendOpaque = 1;
constexpr int32_t kBlendTransparent = 2;

FilterNode* headOf(const FilterListPtr& filters) {
    // The records are not const only because the renderer makes its own copies in the same types.
    return filters ? const_cast<FilterNode*>(filters->nodes().data()) : nullptr;
}

const TransitionHalf* halfOf(const Placement& placement) {
    if (!placement.half) return nullptr;
    return placement.half == TransitionHalf::First ? &kFirstHalf : &kSecondHalf;
}

}  // namespace

// The time in info_ is read from plan_ after the move, which works because plan_ is declared
// before it.
FrameList::FrameList(FramePlan plan, PixelSize size, PictureSupplier& supplier)
    : plan_(std::move(plan)),
      size_(size),
      supplier_(supplier),
      info_{
          .time = plan_.time, .width = static_cast<int16_t>(size.width), .height = static_cast<int16_t>(size.height)} {
    // Points at the place where the next record's address belongs: first the head, later the next
    // field of the last record accepted. If the second of three layers is refused, the first links
    // straight to the third.
    FrameElement** link = &info_.elements;
    for (const Layer& layer : plan_.layers) {
        // Growing a deque at its end does not move what it holds, so addresses already handed out
        // stay good. A refused record stays here unlinked.
        FrameElement& element = elements_.emplace_back();
        if (!describeElement(layer, element)) continue;
        *link = &element;
        link = &element.next;
    }
}

bool FrameList::describeElement(const Layer& layer, FrameElement& element) {
    element.elementValue = static_cast<int64_t>(layer.id);
    element.groupKey = layer.groupKey;
    element.blendSelector = kBlendTransparent;
    // Trees return before the opaque test below and so are always blended as transparent.
    if (!layer.children.empty()) return describeTree(layer, element);
    if (!describeLeaf(layer, element)) return false;

    // The copy writes no terminator, hence the byte held back; longer paths are cut off.
    layer.media.path.copy(element.path, sizeof element.path - 1);
    element.transitionHalf = halfOf(layer.placement);
    element.progress = layer.progress * kPercent;
    element.grayImage = addGrayImage(layer);
    // Opaque blending needs all three: pixels without alpha, no gray image and a placement without
    // alpha. Group and main pictures have no picture attached and stay transparent.
    if (element.opaque && !element.grayImage && !layer.placement.hasAlpha) element.blendSelector = kBlendOpaque;
    // Only BGRA pictures set this pointer, so the user's callback is not passed on for planar
    // ones.
    if (element.pixels) {
        element.userDraw = layer.media.userDraw;
        element.userDrawUser = layer.media.userDrawUser;
        element.userDrawTime = layer.sourceTime;
    }
    return true;
}

bool FrameList::describeTree(const Layer& root, FrameElement& element) {
    TreeNode* node = addTreeNode(root);
    if (!node) return false;
    element.kind = ElementKind::Bgra;
    element.show = inPixels(kWholeRect, size_);
    element.trees = &trees_.emplace_back(NodeTreeList{.root = node});
    // The first leaf that carries this tag supplies it for the whole tree. The tag is copied
    // because its next pointer is cut, and cutting it in place would shorten the leaf's own filter
    // list.
    forEachLeaf(root.children, [&](const Layer& leaf) {
        const FilterNode* tag = leaf.filters ? leaf.filters->find(VFT_ID_SCENE_LEVEL) : nullptr;
        if (!tag || element.filters) return;
        element.filters = &layerTags_.emplace_back(*tag);
        element.filters->next = nullptr;
    });
    return true;
}

TreeNode* FrameList::addTreeNode(const Layer& layer) {
    TreeNode& node = treeNodes_.emplace_back();
    node.mix = layer.mix;
    if (layer.children.empty()) return describeLeaf(layer, node) ? &node : nullptr;
    node.kind = ElementKind::Bgra;
    node.show = inPixels(kWholeRect, size_);
    // The first child is the left one and the last is the right, the order in which activeTree
    // adds them. A failure deeper down comes back as null and, masks aside, removes the whole
    // tree.
    node.left = addTreeNode(layer.children.front());
    node.right = addTreeNode(layer.children.back());
    // A mask that cannot be read is left out, and the picture shows whole.
    if (node.left && !node.right && layer.children.back().mix == MixMode::Mask) return node.left;
    return node.left && node.right ? &node : nullptr;
}

template <class Record>
bool FrameList::describeLeaf(const Layer& layer, Record& record) {
    // Group and main pictures have no frame of their own, so the output size stands in for their
    // source size.
    PixelSize sourceSize = size_;
    const MediaKind kind = layer.media.kind;
    if (kind == MediaKind::GroupPicture || kind == MediaKind::MainPicture) {
        record.kind = kind == MediaKind::GroupPicture ? ElementKind::Group : ElementKind::MainPicture;
        record.width = size_.width;
        record.height = size_.height;
        record.premultiplied = 1;
    } else {
        const PicturePtr picture = supplier_.pictureOf(layer);
        if (!picture) return false;
        // The picture is stored first, because the record keeps bare pointers into its frame.
        attachPixels(*pictures_.emplace_back(picture), record);
        // The turn stored with the picture and the one set by the caller are added, and the
        // geometry below works with the size after that turn.
        record.sourceRotation = quarterTurns(picture->rotation + layer.media.rotation);
        sourceSize = picture->sourceSize.turned(record.sourceRotation);
    }
    const Geometry geometry = geometryOf(layer, plan_, sourceSize);
    record.show = inPixels(geometry.show, size_);
    // No clip is written when the whole picture is used. Otherwise it is measured in the pixels of
    // the attached frame, which need not have the source's size.
    if (geometry.clip != kWholeRect) {
        record.clip = inPixels(geometry.clip, PixelSize{record.width, record.height}.turned(record.sourceRotation));
    }
    record.sourceWidth = sourceSize.width;
    record.sourceHeight = sourceSize.height;
    record.rotation = geometry.rotation;
    record.mirror = layer.media.mirror;
    // Runs opposite to opacity: an opacity of 0.25 is stored as 0.75 times kPercent, rounded.
    record.transparency = static_cast<int32_t>(std::lround((1 - layer.opacity) * kPercent));
    record.filters = headOf(layer.filters);
    // A rectangle can shrink to nothing when it is turned into pixels, so the result is tested as
    // well as the geometry.
    return geometry.isVisible() && !record.show.isZero();
}

template <class Record>
void FrameList::attachPixels(const Picture& picture, Record& record) {
    const AVFrame& frame = *picture.frame;
    record.width = frame.width;
    record.height = frame.height;
    record.lineSize = frame.linesize[0];
    record.opaque = picture.opaque;
    // With full alpha, multiplying changes nothing, so an opaque picture counts as premultiplied
    // either way.
    record.premultiplied = picture.premultiplied || picture.opaque;
    record.cacheKey = picture.cacheKey;
    if (frame.format == AV_PIX_FMT_BGRA) {
        record.kind = ElementKind::Bgra;
        record.pixels = frame.data[0];
        return;
    }
    // Every format other than BGRA is described as NV12 with two planes, so suppliers must deliver
    // one of the two. A colour space other than BT.709, an unspecified one included, is taken as
    // BT.601.
    record.kind = ElementKind::Nv12;
    record.planar = &planarFrames_.emplace_back(PlanarFrame{
        .matrix = frame.colorspace == AVCOL_SPC_BT709 ? ColorMatrix::Bt709 : ColorMatrix::Bt601,
        .range = isFullRange(frame) ? ColorRange::Full : ColorRange::Video,
        .width = frame.width,
        .height = frame.height,
        .kind = ElementKind::Nv12,
        .lumaLineSize = frame.linesize[0],
        .chromaLineSize = frame.linesize[1],
        .luma = frame.data[0],
        .chroma = frame.data[1],
    });
}

GrayImage* FrameList::addGrayImage(const Layer& layer) {
    const PicturePtr picture = layer.placement.grayImagePath.empty() ? nullptr : supplier_.grayImageOf(layer);
    // The layer is still drawn when its gray image cannot be had, only without it.
    if (!picture) return nullptr;
    const AVFrame& frame = *pictures_.emplace_back(picture)->frame;
    const int32_t marker = layer.placement.grayImageIsMask ? kMaskImageMarker : 0;
    return &grayImages_.emplace_back(GrayImage{.width = frame.width,
                                               .height = frame.height,
                                               .lineSize = frame.linesize[0],
                                               .kind = ElementKind::Bgra,
                                               .pixels = frame.data[0],
                                               .cacheKey = picture->cacheKey,
                                               .markers = {marker, marker}});
}

}  // namespace tervyn::engine
