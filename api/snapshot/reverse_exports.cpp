// Reversal is the media engine's own work; these only give its calls their public names.
#include "tervyn/reverse.h"
#include "tervyn_base/media.h"

using namespace tervyn;

namespace {

MediaReverse* job(QZMediaReverse* handle) {
    return reinterpret_cast<MediaReverse*>(handle);
}

}  // namespace

QZMediaReverse* QZMediaReverseCreate() {
    return reinterpret_cast<QZMediaReverse*>(apiMediaReverseCreate());
}

int32_t QZMediaReverseSetInputFile(QZMediaReverse* hReverse, const char* szPath) {
    return apiMediaReverseSetInputFile(job(hReverse), szPath);
}

int32_t QZMediaReverseSetOutputPath(QZMediaReverse* hReverse, const char* szPath) {
    return apiMediaReverseSetOutputPath(job(hReverse), szPath);
}

int32_t QZMediaReverseSetCutTime(QZMediaReverse* hReverse, int64_t nStart, int64_t nEnd) {
    return apiMediaReverseSetCutTime(job(hReverse), nStart, nEnd);
}

int32_t QZMediaReverseSetMaxCacheSize(QZMediaReverse* hReverse, int64_t nBytes) {
    return apiMediaReverseSetMaxCacheSize(job(hReverse), nBytes);
}

int32_t QZMediaReverseSetOutputSize(QZMediaReverse* hReverse, int32_t nWidth, int32_t nHeight) {
    return apiMediaReverseSetOutputSize(job(hReverse), nWidth, nHeight);
}

int32_t QZMediaReverseSetFps(QZMediaReverse* hReverse, double dFps) {
    return apiMediaReverseSetFps(job(hReverse), dFps);
}

int32_t QZMediaReverseSetVideoBitrate(QZMediaReverse* hReverse, int32_t nBitsPerSecond) {
    return apiMediaReverseSetVideoBitrate(job(hReverse), nBitsPerSecond);
}

int32_t QZMediaReverseSetEnocdeThreads(QZMediaReverse* hReverse, int32_t nThreads) {
    return apiMediaReverseSetEnocdeThreads(job(hReverse), nThreads);
}

int32_t QZMediaReverseEncode(QZMediaReverse* hReverse) {
    return apiMediaReverseEncode(job(hReverse));
}

int32_t QZMediaReverseGetProgress(QZMediaReverse* hReverse) {
    return apiMediaReverseGetProgress(job(hReverse));
}

int32_t QZMediaReverseStop(QZMediaReverse* hReverse) {
    return apiMediaReverseStop(job(hReverse));
}

int32_t QZMediaReverseClose(QZMediaReverse* hReverse) {
    return apiMediaReverseClose(job(hReverse));
}
