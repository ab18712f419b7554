#include "api/effects/checks.h"
#include "tervyn/media_effects.h"

using namespace tervyn;

namespace {

constexpr size_t kFlowMaskPathSize = 4096;

template <typename Change>
int32_t changeFlow(QZMedia* handle, int32_t mediaSite, bool argumentValid, int32_t argumentSite, Change change) {
    const auto body = [&](Media& media) {
        if (!argumentValid) return invalidAt(argumentSite);
        auto& flow = media.effects.flow;
        if (!flow) flow.emplace();
        change(*flow);
        flow->plan.reset();
        return kOk;
    };
    return changeFilters(handle, body, invalidAt(mediaSite));
}

}  // namespace

int32_t QZSetMediaFlowEffectTrack(QZMedia* hMedia, const QZFlowTrack* pTracks) {
    return changeFlow(hMedia, 12157, pTracks != nullptr, 12160, [&](FlowEffectData& flow) { flow.tracks = pTracks; });
}

int32_t QZSetMediaFlowEffectAnchorPoints(QZMedia* hMedia, const QZFlowAnchorLine* pAnchorLines) {
    return changeFlow(hMedia, 12211, pAnchorLines != nullptr, 12214,
                      [&](FlowEffectData& flow) { flow.anchorLines = pAnchorLines; });
}

int32_t QZSetMediaFlowEffectDuration(QZMedia* hMedia, int64_t nDuration) {
    return changeFlow(hMedia, 12265, nDuration > 0, 12268,
                      [&](FlowEffectData& flow) { flow.duration = static_cast<float>(nDuration); });
}

int32_t QZSetMediaFlowEffectRepeatType(QZMedia* hMedia, int32_t nRepeatType) {
    return changeFlow(hMedia, 12318, nRepeatType >= 0, 12321,
                      [&](FlowEffectData& flow) { flow.repeatType = nRepeatType; });
}

int32_t QZSetMediaFlowEffectMasImagekFilePath(QZMedia* hMedia, const char* szPath) {
    return changeFlow(hMedia, 12372, !isEmpty(szPath) && fits(szPath, kFlowMaskPathSize), 12375,
                      [&](FlowEffectData& flow) { flow.maskPath = szPath; });
}
