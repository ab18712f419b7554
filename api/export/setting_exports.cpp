/*
 * Passes a host's output settings on to the engine's slide under the edit lock of the project.
 * Plain values go through a small helper that finds the project, locks it and calls the engine's
 * setter; codec names are translated on the way. The output path and the audio format are also
 * kept in the project, but only after a positive result, so a refused value leaves the earlier one
 * in place.
 */
#include "api/export/audio_format_scope.h"
#include "api/export/codec_names.h"
#include "api/guard.h"
#include "core/log.h"
#include "tervyn/export.h"
#include "tervyn_base/export.h"
#include "tervyn_base/preview.h"

using namespace tervyn;

namespace {

// Counts the terminating zero, so a name may have at most 127 characters.
constexpr size_t kNameSize = 128;
constexpr uint32_t kHighestAudioKbps = 664;

// The address of a stream may hold a password or a stream key, so only its scheme is logged.
std::string loggablePath(std::string_view path) {
    // Without the separator find() gives npos and substr() keeps the whole text: an rtmp address
    // is logged as rtmp, a local path in full.
    return std::string(path.substr(0, path.find("://")));
}

// The setter alone decides the argument types: type_identity_t keeps the values out of deduction,
// so a host's value is converted instead of causing a mismatch.
template <typename... Arguments>
int32_t toSlide(QZProject* handle, int32_t (*set)(Slide*, Arguments...), std::type_identity_t<Arguments>... arguments) {
    return withProject(handle, [&](VirtualVideoObj& project) { return set(project.slide, arguments...); });
}

// The setter is the first of the deduced arguments here. The second log line is written after a
// failure too.
template <typename... Arguments>
int32_t tracedToSlide(const char* name, QZProject* handle, Arguments... arguments) {
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p", name, handle);
    const int32_t result = toSlide(handle, arguments...);
    QZLogPrint(SdkLogLevel::Debug, "%s obj:%p", name, handle);
    return result;
}

// The translated name is a temporary that lives until set() has returned, so its c_str() is valid
// for that call and no longer.
int32_t setCodec(QZProject* handle, const char* name, std::string (*translate)(std::string_view),
                 int32_t (*set)(Slide*, const char*)) {
    if (!name || !fits(name, kNameSize)) return invalidError();
    return withProject(handle, [&](VirtualVideoObj& project) { return set(project.slide, translate(name).c_str()); });
}

// Tries the project's format with one field replaced, so a new sample rate is sent together with
// the channel count stored before.
int32_t setAudioFormat(QZProject* handle, int32_t AudioFormat::*field, int32_t value) {
    return withProject(handle, [&](VirtualVideoObj& project) {
        AudioFormat format = exportOf(project).audioFormat;
        format.*field = value;
        const int32_t result = AudioFormatScope(project, format).result();
        if (result > 0) exportOf(project).audioFormat = format;
        return result;
    });
}

}  // namespace

int32_t QZSetOutPath(QZProject* hVirtualVideo, const char* szPath) {
    // The dot may stand anywhere in the path, and a text without one is refused before the project
    // is looked up.
    if (isEmpty(szPath) || !fits(szPath, kPathSize) || !std::strchr(szPath, '.')) return invalidError();
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) path:%s\n", __func__, hVirtualVideo, loggablePath(szPath).c_str());
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        const int32_t result = apiSetOutPath(project.slide, szPath);
        if (result <= 0) return result;
        project.outputPath = szPath;
        project.audioOnlyOutput = isAudioOnlyPath(szPath);
        return result;
    });
}

// These are two separate edits, and the code returned is that of the second, for the gif rate.
int32_t QZSetFPS(QZProject* hVirtualVideo, double dFps) {
    toSlide(hVirtualVideo, apiSetPreviewFps, dFps);
    return toSlide(hVirtualVideo, apiSetGifFps, dFps);
}

int32_t QZSetVideoCodec(QZProject* hVirtualVideo, const char* szCodec) {
    return setCodec(hVirtualVideo, szCodec, videoEncoderName, apiSetVideoCodec);
}

int32_t QZSetVideoProfile(QZProject* hVirtualVideo, const char* szProfile) {
    // Null passes the length check. A profile that isKnownVideoProfile() does not know is skipped
    // with kOk, and the engine is not called.
    if (!fits(szProfile, kNameSize)) return invalidError();
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        return isKnownVideoProfile(orEmpty(szProfile)) ? apiSetVideoProfile(project.slide, szProfile) : kOk;
    });
}

int32_t QZSetVideoBitrate(QZProject* hVirtualVideo, int32_t nBitsPerSecond) {
    return toSlide(hVirtualVideo, apiSetVideoBitrate, nBitsPerSecond);
}

int32_t QZSetVideoKeyFrame(QZProject* hVirtualVideo, int64_t nInterval) {
    return toSlide(hVirtualVideo, apiSetKeyFrameTime, nInterval);
}

int32_t QZSetFrameAppendBlackSize(QZProject* hVirtualVideo, int32_t nWidth, int32_t nHeight) {
    return toSlide(hVirtualVideo, apiSetFrameAppendBlackSize, nWidth, nHeight);
}

int32_t QZSetAudioCodec(QZProject* hVirtualVideo, const char* szCodec) {
    return setCodec(hVirtualVideo, szCodec, audioEncoderName, apiSetAudioCodec);
}

int32_t QZSetAudioBitrate(QZProject* hVirtualVideo, uint32_t nKbps) {
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        // The test sits inside the body, so a bad handle still fails, while a rate of 0 or 665 is
        // ignored with kOk.
        if (nKbps < 1 || nKbps > kHighestAudioKbps) return kOk;
        // Kilobits become bits: 128 is sent as 128000, and the highest rate, 664000, fits an
        // int32_t.
        return apiSetAudioBitrate(project.slide, static_cast<int32_t>(nKbps * std::kilo::num));
    });
}

int32_t QZSetAudioSamples(QZProject* hVirtualVideo, int32_t nSampleRate) {
    return setAudioFormat(hVirtualVideo, &AudioFormat::sampleRate, nSampleRate);
}

int32_t QZSetAudioChannels(QZProject* hVirtualVideo, int32_t nChannels) {
    return setAudioFormat(hVirtualVideo, &AudioFormat::channels, nChannels);
}

int32_t QZEditSetLimitTime(QZProject* hVirtualVideo, int64_t nStart, int64_t nEnd) {
    return tracedToSlide(__func__, hVirtualVideo, apiSetLimitOutTime, nStart, nEnd);
}

int32_t QZEnableHWEncoder(QZProject* hVirtualVideo, int32_t bEnable) {
    return toSlide(hVirtualVideo, apiEnableHWEncoder, bEnable);
}

int32_t QZEnableHWDecoder(QZProject* hVirtualVideo, int32_t bEnable) {
    return toSlide(hVirtualVideo, apiEnableHWDecoder, bEnable);
}

int32_t QZEditMediaUseAgentProcess(QZProject* hVirtualVideo) {
    return tracedToSlide(__func__, hVirtualVideo, apiEditMediaUseAgentProcess);
}
