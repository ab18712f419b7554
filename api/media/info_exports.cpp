/*
 * Reports the duration, audio, video and profile of a media file to the host. One query probes the
 * file through the engine, the lighter one takes its answer from cachedMediaInfo(), and both pass
 * the video through turnedUpright() with the file's EXIF turn before they fill the host's
 * structures.
 */
#include "api/guard.h"
#include "api/media/media_info.h"
#include "platform/text.h"
#include "tervyn/media.h"

using namespace tervyn;

int32_t QZGetMediaInfo(const char* szPath, int64_t* pDuration, QZAudioInfo* pAudio, QZVideoInfo* pVideo) {
    EngineAudioInfo audio{};
    EngineVideoInfo video{};
    const int32_t result = apiGetMediaInfo(szPath, pDuration, &audio, &video);
    // On a failure pAudio and pVideo are left untouched.
    if (result > 0) fillHostInfo(audio, turnedUpright(video, exifTurnOf(szPath, video)), pAudio, pVideo);
    return result;
}

int32_t QZGetMediaInfoLite(const char* szPath, int64_t* pDuration, QZAudioInfo* pAudio, QZVideoInfo* pVideo) {
    // Set before the checks, so the duration is 0 after a refused path or a failed lookup too.
    if (pDuration) *pDuration = 0;
    if (!szPath || !fits(szPath, kPathSize)) return invalidError();
    return guarded([&] {
        const MediaInfo info = cachedMediaInfo(szPath);
        if (info.result <= 0) return info.result;
        if (pDuration) *pDuration = info.duration;
        if (pAudio) *pAudio = {};
        if (pVideo) *pVideo = {};
        fillHostInfo(info.audio, turnedUpright(info.video, info.exifTurn), pAudio, pVideo);
        return kOk;
    });
}

int32_t QZGetMediaVideoProfile(const char* szPath, char* szProfile) {
    if (isEmpty(szPath) || !szProfile) return kOk;
    EngineVideoInfo video{};
    const bool probed = apiGetMediaInfo(szPath, nullptr, nullptr, &video) > 0;
    const std::string_view profile = probed ? fieldText(video.profile) : "";
    // copy() returns how many characters it wrote, which is where the zero belongs. Longer
    // profiles are cut, and after a failed probe the host gets an empty text.
    szProfile[profile.copy(szProfile, QZ_VIDEO_PROFILE_SIZE - 1)] = '\0';
    return kOk;
}
