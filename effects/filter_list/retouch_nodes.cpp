/*
 * Writes the nodes for skin, matting, computed pictures, flow and faces. The matting instance, the
 * flow plan and the still face are created when first needed and kept in mutable members of the
 * media, so rebuilding the list reuses them. The nodes only refer to them through a SharedRef.
 * Face values go out as one node for each face that has its own, or else as a single node with the
 * media's values.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <span>

#include "core/log.h"
#include "effects/face/landmarks.h"
#include "effects/filter_list/node_groups.h"
#include "effects/flow/flow_plan.h"
#include "effects/retouch/matting_instance.h"
#include "effects/retouch_data.h"
#include "platform/units.h"

namespace tervyn {
namespace {

constexpr size_t kMostFaces = 100;

void addComputedPicture(FilterListWriter& list, VideoFilterType kind, const std::shared_ptr<const Image>& picture,
                        float strength) {
    if (strength > 0) list.add(kind, ComputedPictureData{SharedRef<Image>::to(picture), strength});
}

void addMatting(FilterListWriter& list, const Media& media) {
    auto& instance = media.retouch.matting;
    if (media.matting.enabled == 0) {
        // Switching matting off drops the instance, so switching it on again starts with a new
        // one.
        instance.reset();
        return;
    }
    // The instance survives a rebuild as long as it still fits the current settings.
    if (!instance || !instance->serves(media.matting)) instance = std::make_shared<MattingInstance>(media.matting);
    list.add(VFT_ID_AI_MATTING, MattingData{SharedRef<MattingInstance>::to(instance)});
}

void addFlow(FilterListWriter& list, const FlowEffectData& flow) {
    if (!flow.plan) flow.plan = std::make_shared<FlowPlan>(flow);
    list.add(VFT_ID_FLOW_EFFECT, FlowData{SharedRef<FlowPlan>::to(flow.plan), flow.duration, flow.repeatType});
}

// The face that the media's own values are for.
FaceChoice firstFace(const Media& media) {
    const Retouch& retouch = media.retouch;
    // Loading is started even when recorded landmarks are used below.
    startLoadingFaceDetector();
    // One part of the choice is filled: the landmarks of the first recorded face, or else a
    // reference to a StillFace made from the media's path.
    if (!retouch.faces.empty()) return {{}, retouch.faces.front().landmarks};
    if (!retouch.stillFace) retouch.stillFace = std::make_shared<StillFace>(media.path);
    return {SharedRef<StillFace>::to(retouch.stillFace)};
}

bool changesShape(const QZFaceBeauty& shape) {
    // Viewing the block as an array of int32_t tests its fields without naming them, so a new
    // int32_t field is covered too. The cast does not compile if the size is no multiple of four
    // bytes.
    const auto values = std::bit_cast<std::array<int32_t, sizeof shape / sizeof(int32_t)>>(shape);
    return std::ranges::any_of(values, [](int32_t value) { return value != 0; });
}

std::span<const FaceRecord> countedFaces(const Media& media) {
    // The minimum is needed because first() must not ask for more than there is: 3 faces give 3,
    // 250 give 100.
    return std::span(media.retouch.faces).first(std::min(media.retouch.faces.size(), kMostFaces));
}

// Values for single faces replace the media's own.
void addReshaping(FilterListWriter& list, const Media& media) {
    bool perFace = false;
    for (const FaceRecord& face : countedFaces(media)) {
        // A face without values gets no node and does not displace the media's own values.
        if (face.thinFace == 0 && face.bigEye == 0) continue;
        list.add(VFT_ID_DLIB_DY,
                 FaceReshapeData{{{}, face.landmarks}, face.thinFace / kPercent, face.bigEye / kPercent});
        perFace = true;
    }
    const Beauty& beauty = media.beauty;
    // Returning before firstFace keeps the face detector from being loaded when no reshaping is
    // wanted.
    if (perFace || (beauty.thinFace == 0 && beauty.bigEye == 0)) return;
    list.add(VFT_ID_DLIB_DY, FaceReshapeData{firstFace(media), beauty.thinFace / kPercent, beauty.bigEye / kPercent});
}

void addFaceShapes(FilterListWriter& list, const Media& media) {
    bool perFace = false;
    for (const FaceRecord& face : countedFaces(media)) {
        if (!changesShape(face.shape)) continue;
        list.add(VFT_ID_DLIB_FACE, FaceBeautyData{{{}, face.landmarks}, face.shape});
        perFace = true;
    }
    if (!media.retouch.faces.empty()) {
        QZLogPrint(SdkLogLevel::Debug, "nkQZMediaBuildFilter hMedia:%p nkQZMediaBuildFilter nAdjustFace:%d", &media,
                   perFace);
    }
    if (perFace || !changesShape(media.beauty.faceShape)) return;
    list.add(VFT_ID_DLIB_FACE, FaceBeautyData{firstFace(media), media.beauty.faceShape});
}

}  // namespace

void addRetouching(FilterListWriter& list, const Media& media) {
    const Beauty& beauty = media.beauty;
    const Retouch& retouch = media.retouch;
    if (beauty.blur > 0 || beauty.bright > 0 || beauty.tone > 0) {
        // Three values are packed into one number: 50, 30 and 20 give 50 * 65536 + 30 * 256 + 20 =
        // 3284500. They stay separable while bright and tone lie from 0 to 255. The 64-bit type
        // keeps the product from overflowing.
        list.addNumber(VFT_ID_SKIN_BEAUTY, int64_t{beauty.blur} * 65536 + int64_t{beauty.bright} * 256 + beauty.tone);
    }
    addMatting(list, media);
    addComputedPicture(list, VFT_ID_DEHAZE, retouch.dehazed, retouch.dehaze);
    addComputedPicture(list, VFT_ID_HDR, retouch.hdrPicture, media.hdr);
    // Erasure has no strength, so the picture's presence decides, and the fixed 1 passes the test
    // in addComputedPicture.
    if (retouch.erased) addComputedPicture(list, VFT_ID_ERASURE, retouch.erased, 1);
    if (const auto& flow = media.effects.flow; flow && flow->tracks) addFlow(list, *flow);
}

void addFaces(FilterListWriter& list, const Media& media) {
    addReshaping(list, media);
    addFaceShapes(list, media);
}

}  // namespace tervyn
