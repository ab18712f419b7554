#include "api/effects/checks.h"
#include "platform/image_file.h"
#include "tervyn/media_effects.h"

using namespace tervyn;

namespace {

constexpr size_t kFlowMaskPathSize = 4096;

// `refusal` is kOk for a valid argument, else the error to give; a refused argument changes nothing.
template <typename Change>
int32_t changeFlow(QZMedia* handle, int32_t mediaSite, int32_t refusal, Change change) {
    const auto body = [&](Media& media) {
        if (refusal < 0) return refusal;
        auto& flow = media.effects.flow;
        if (!flow) flow.emplace();
        change(*flow);
        flow->plan.reset();
        return kOk;
    };
    return changeFilters(handle, body, invalidAt(mediaSite));
}

int32_t checkArgument(bool valid, int32_t site) {
    return valid ? kOk : invalidAt(site);
}

// A mask that cannot be read would switch the whole effect off at its next build. A header that reads is not enough:
// the build decodes the whole picture.
int32_t checkMaskFile(const char* path) {
    if (isEmpty(path) || !fits(path, kFlowMaskPathSize)) return invalidAt(12375);
    return readImageFile(path) ? kOk : errorCode(ErrorKind::CannotOpen);
}

}  // namespace

int32_t QZSetMediaFlowEffectTrack(QZMedia* hMedia, const QZFlowTrack* pTracks) {
    return changeFlow(hMedia, 12157, checkArgument(pTracks != nullptr, 12160),
                      [&](FlowEffectData& flow) { flow.tracks = pTracks; });
}

int32_t QZSetMediaFlowEffectAnchorPoints(QZMedia* hMedia, const QZFlowAnchorLine* pAnchorLines) {
    return changeFlow(hMedia, 12211, checkArgument(pAnchorLines != nullptr, 12214),
                      [&](FlowEffectData& flow) { flow.anchorLines = pAnchorLines; });
}

int32_t QZSetMediaFlowEffectDuration(QZMedia* hMedia, int64_t nDuration) {
    return changeFlow(hMedia, 12265, checkArgument(nDuration > 0, 12268),
                      [&](FlowEffectData& flow) { flow.duration = static_cast<float>(nDuration); });
}

int32_t QZSetMediaFlowEffectRepeatType(QZMedia* hMedia, int32_t nRepeatType) {
    return changeFlow(hMedia, 12318, checkArgument(nRepeatType >= 0, 12321),
                      [&](FlowEffectData& flow) { flow.repeatType = nRepeatType; });
}

int32_t QZSetMediaFlowEffectMasImagekFilePath(QZMedia* hMedia, const char* szPath) {
    return changeFlow(hMedia, 12372, checkMaskFile(szPath), [&](FlowEffectData& flow) { flow.maskPath = szPath; });
}
