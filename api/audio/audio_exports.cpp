#include "api/audio/audio_build.h"
#include "api/audio/sound_values.h"
#include "api/build/build.h"
#include "api/guard.h"
#include "api/media/media_info.h"
#include "core/log.h"
#include "core/numeric.h"
#include "tervyn/audio.h"
#include "tervyn_base/audio.h"
#include "tervyn_base/media.h"
#include "tervyn_base/speed.h"

using namespace tervyn;

namespace {

// Music may move the end of the project, which the image captions without an end of their own follow.
int32_t followingTheEnd(int32_t result, VirtualVideoObj& project) {
    if (result < 0) return result;
    const int32_t followed = followProjectEndInPreview(project);
    return followed < 0 ? followed : result;
}

int32_t sendTimingToo(AudioMedia& audio) {
    return followingTheEnd(sendTiming(audio), *audio.project);
}

int32_t sendPlaybackToo(AudioMedia& audio) {
    return followingTheEnd(sendPlayback(audio), *audio.project);
}

QZAudioMedia* add(VirtualVideoObj& project, const std::shared_ptr<AudioMedia>& audio) {
    const int32_t result = followingTheEnd(addAudioMedia(project, audio), project);
    if (result > 0) return handleOf(*audio);
    // The host gets no handle, so nothing may be left to play.
    deleteAudioMedia(*audio);
    return failWithNull(result);
}

// Stores a value and hands it to the engine.
template <typename Change>
int32_t changeAudio(QZAudioMedia* handle, int32_t (*send)(AudioMedia&), Change change,
                    std::source_location where = std::source_location::current()) {
    const auto body = [&](AudioMedia& audio) {
        change(audio);
        return send(audio);
    };
    return withAudio(handle, body, invalidError(where));
}

int32_t pushFailure(const QZAudioMedia* handle, std::source_location where = std::source_location::current()) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) failed! line:%d\n", "QZPushAudioStreamData",
               static_cast<const void*>(handle), static_cast<int>(where.line()));
    return invalidError(where);
}

}  // namespace

QZAudioMedia* QZAddAudioMedia(QZProject* hVirtualVideo, const char* szPath, double fVolume, int64_t nCutStart,
                              int64_t nCutEnd, int64_t nTimelineStart, int64_t nTimelineEnd) {
    if (!szPath || !fits(szPath, kPathSize)) return failWithNull(engineRefusal(szPath));
    if (!isVolume(fVolume)) return failWithNull(invalidError());
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        const auto audio = newAudioMedia();
        audio->path = szPath;
        audio->settings.volume = static_cast<float>(fVolume);
        audio->cut = audioCut(boundedSpan(nCutStart, nCutEnd));
        audio->timeline = boundedSpan(nTimelineStart, nTimelineEnd);
        return add(project, audio);
    });
}

QZAudioMedia* QZAddAudioStream(QZProject* hVirtualVideo) {
    return withProject(hVirtualVideo, [](VirtualVideoObj& project) {
        const auto audio = newAudioMedia();
        audio->isStream = true;
        return add(project, audio);
    });
}

int32_t QZPushAudioStreamData(QZAudioMedia* hAudio, int32_t nChannels, int32_t nSamples, int32_t nFormat,
                              const uint8_t* pData, int32_t nSize) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) channels:%d samples:%d fmt:%d data:%p size:%d\n", __func__,
               static_cast<void*>(hAudio), nChannels, nSamples, nFormat, static_cast<const void*>(pData), nSize);
    if (nFormat < QZ_SAMPLE_S16 || nFormat > QZ_SAMPLE_FLOAT) return invalidError();
    if (!findAudioMedia(hAudio)) return pushFailure(hAudio);
    return withAudio(hAudio, [&](AudioMedia& audio) {
        if (!audio.engineAudio) return pushFailure(hAudio);
        const int32_t result =
            apiPushAudioStreamData(audio.project->slide, audio.engineAudio, nChannels, nSamples, nFormat, pData, nSize);
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT! ret:%d\n", "QZPushAudioStreamData", address(audio), result);
        return result;
    });
}

int32_t QZSetAudioMediaTimeline(QZAudioMedia* hAudio, int64_t nStart, int64_t nEnd) {
    return changeAudio(hAudio, sendTimingToo, [&](AudioMedia& audio) { audio.timeline = boundedSpan(nStart, nEnd); });
}

int32_t QZSetAudioMediaCutTime(QZAudioMedia* hAudio, int64_t nStart, int64_t nEnd) {
    return changeAudio(hAudio, sendPlaybackToo,
                       [&](AudioMedia& audio) { audio.cut = audioCut(boundedSpan(nStart, nEnd)); });
}

int32_t QZSetAudioMediaFadeTime(QZAudioMedia* hAudio, int64_t nFadeIn, int64_t nFadeOut) {
    return changeAudio(hAudio, sendFades, [&](AudioMedia& audio) {
        audio.settings.fades = {boundedTime(nFadeIn), boundedTime(nFadeOut)};
    });
}

int32_t QZSetAudioMediaVolFactor(QZAudioMedia* hAudio, double fFactor) {
    if (!isVolume(fFactor)) return invalidError();
    return changeAudio(hAudio, sendVolume,
                       [&](AudioMedia& audio) { audio.settings.volume = static_cast<float>(fFactor); });
}

int32_t QZSetAudioMediaPlaySpeed(QZAudioMedia* hAudio, double fSpeed) {
    if (!isValidSpeed(fSpeed)) return invalidError();
    return changeAudio(hAudio, sendPlaybackToo, [&](AudioMedia& audio) { audio.speed = fSpeed; });
}

int32_t QZSetAudioMediaEffect(QZAudioMedia* hAudio, int32_t nEffect) {
    if (!isAudioEffect(nEffect)) return invalidError();
    return changeAudio(hAudio, sendEffect, [&](AudioMedia& audio) { audio.settings.effect = nEffect; });
}

int32_t QZSetAudioMediaNsLevel(QZAudioMedia* hAudio, int32_t nLevel) {
    if (!isNoiseSuppressionLevel(nLevel)) return invalidError();
    return changeAudio(hAudio, sendNoiseSuppression,
                       [&](AudioMedia& audio) { audio.settings.noiseSuppression = nLevel; });
}

int32_t QZSetAudioMediaFFmpegFilter(QZAudioMedia* hAudio, const char* szFilter) {
    if (!fits(szFilter, kTextSize)) return invalidError();
    return withAudio(hAudio, [&](AudioMedia& audio) {
        const int32_t checked = apiCheckAudioFFmpegFilter(audio.project->slide, szFilter);
        if (checked < 0) return checked;
        audio.settings.filterText = orEmpty(szFilter);
        return sendFilterText(audio);
    });
}

int32_t QZSetAudioMediaEQ(QZAudioMedia* hAudio, const float* pFrequencies, const float* pGains) {
    Equalizer equalizer;
    if (!copyEqualizer(pFrequencies, pGains, equalizer)) return invalidError();
    return changeAudio(hAudio, sendEqualizer, [&](AudioMedia& audio) { audio.settings.equalizer = equalizer; });
}

int32_t QZDeleteAudioMedia(QZAudioMedia* hAudio) {
    return withAudio(hAudio, [](AudioMedia& audio) {
        VirtualVideoObj& project = *audio.project;
        return followingTheEnd(deleteAudioMedia(audio), project);
    });
}

int32_t QZClearAudioMedias(QZProject* hVirtualVideo) {
    QZLogPrint(SdkLogLevel::Debug, "QZClearAudioMedias IN ");
    return withProject(hVirtualVideo, [](VirtualVideoObj& project) {
        bool anyBuilt = false;
        while (!project.music.empty()) {
            anyBuilt |= project.music.back()->engineAudio != nullptr;
            if (deleteAudioMedia(*project.music.back()) < 0) return errorCode(ErrorKind::StepFailed);
        }
        QZLogPrint(SdkLogLevel::Debug, "QZClearAudioMedias OUT ");
        if (const int32_t result = followProjectEndInPreview(project); result < 0) return result;
        return anyBuilt ? kOk : 0;
    });
}

int32_t QZCreateAudioWavePoint(const char* szPath, int64_t nStart, int64_t nEnd, int32_t nCount, float* pValues) {
    return apiCreateAudioWavePoint(szPath, nStart, nEnd, nCount, pValues);
}

int32_t QZCreateAudioDBPoint(const char* szPath, int64_t nStart, int64_t nEnd, int32_t nCount, float* pValues) {
    const int32_t result = apiCreateAudioDBPoint(szPath, nStart, nEnd, nCount, pValues);
    for (int32_t i = 0; result > 0 && i < nCount; ++i) {
        QZLogPrint(SdkLogLevel::Debug, "QZCreateAudioDBPoint %.3f", pValues[i]);
    }
    return result;
}
