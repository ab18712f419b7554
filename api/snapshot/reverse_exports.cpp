// Reversal is the media engine's own work; these only give its calls their public names.
#include "api/snapshot/engine_handle.h"
#include "tervyn/reverse.h"
#include "tervyn_base/media.h"

using namespace tervyn;

using Jobs = EngineHandles<QZMediaReverse, MediaReverse>;

// The table's shared pointer takes over the job with the engine's close call as its deleter, so
// the job is closed even if adding it fails. If the engine creates none, the host gets null.
QZMediaReverse* QZMediaReverseCreate() {
    return Jobs::add(apiMediaReverseCreate(), apiMediaReverseClose);
}

// The shared pointer from find lives until the engine's call returns, so the job cannot be freed
// during it. The other calls below rely on the same.
int32_t QZMediaReverseSetInputFile(QZMediaReverse* hReverse, const char* szPath) {
    return apiMediaReverseSetInputFile(Jobs::find(hReverse).get(), szPath);
}

int32_t QZMediaReverseSetOutputPath(QZMediaReverse* hReverse, const char* szPath) {
    return apiMediaReverseSetOutputPath(Jobs::find(hReverse).get(), szPath);
}

int32_t QZMediaReverseSetCutTime(QZMediaReverse* hReverse, int64_t nStart, int64_t nEnd) {
    return apiMediaReverseSetCutTime(Jobs::find(hReverse).get(), nStart, nEnd);
}

int32_t QZMediaReverseSetMaxCacheSize(QZMediaReverse* hReverse, int64_t nBytes) {
    return apiMediaReverseSetMaxCacheSize(Jobs::find(hReverse).get(), nBytes);
}

int32_t QZMediaReverseSetOutputSize(QZMediaReverse* hReverse, int32_t nWidth, int32_t nHeight) {
    return apiMediaReverseSetOutputSize(Jobs::find(hReverse).get(), nWidth, nHeight);
}

int32_t QZMediaReverseSetFps(QZMediaReverse* hReverse, double dFps) {
    return apiMediaReverseSetFps(Jobs::find(hReverse).get(), dFps);
}

int32_t QZMediaReverseSetVideoBitrate(QZMediaReverse* hReverse, int32_t nBitsPerSecond) {
    return apiMediaReverseSetVideoBitrate(Jobs::find(hReverse).get(), nBitsPerSecond);
}

int32_t QZMediaReverseSetEnocdeThreads(QZMediaReverse* hReverse, int32_t nThreads) {
    return apiMediaReverseSetEnocdeThreads(Jobs::find(hReverse).get(), nThreads);
}

// A close from another thread during this call only removes the handle; the job itself is freed
// after the engine has returned.
int32_t QZMediaReverseEncode(QZMediaReverse* hReverse) {
    return apiMediaReverseEncode(Jobs::find(hReverse).get());
}

int32_t QZMediaReverseGetProgress(QZMediaReverse* hReverse) {
    return apiMediaReverseGetProgress(Jobs::find(hReverse).get());
}

// Needs a handle that is still open: after a close, find gives null and the job can no longer be
// reached.
int32_t QZMediaReverseStop(QZMediaReverse* hReverse) {
    return apiMediaReverseStop(Jobs::find(hReverse).get());
}

// The first close succeeds and a second one with the same handle gives an error, as the table no
// longer knows it.
int32_t QZMediaReverseClose(QZMediaReverse* hReverse) {
    return Jobs::remove(hReverse) ? kOk : invalidError();
}
