/*
 * Finds the faces in a media's file and lets the host count, locate and retouch them by number.
 * The first successful QZGetMediaFaceCount runs the search and stores landmarks, bounds and angle
 * in the media's retouch record, which the other calls read or edit. The host therefore has to
 * count first: until then no face has a position, and the two setters act on the media as a whole.
 * Numbers from the host start at 1, those in the log at 0.
 */
#include <algorithm>

#include "api/effects/checks.h"
#include "api/media/media_edit.h"
#include "core/log.h"
#include "effects/face/landmarks.h"
#include "tervyn/retouch.h"

using namespace tervyn;

namespace {

void logFace(size_t index, const FaceRecord& face) {
    for (int number = 0; const auto [x, y] : face.landmarks) {
        QZLogPrint(SdkLogLevel::Debug, "QZGetMediaFaceCount face:%zu pt%d %.3f %.3f", index, number++, x, y);
    }
    QZLogPrint(SdkLogLevel::Debug, "QZGetMediaFaceCount face:%zu rtFace %.3f %.3f %.3f %.3f", index, face.rect.left,
               face.rect.top, face.rect.right, face.rect.bottom);
}

void searchFaces(Media& media) {
    QZLogWrite(SdkLogLevel::Debug, "QZGetMediaFaceCount check QZDlibFaceIsReady start");
    // Blocks the caller until the detector can be used. QZDlibFaceInit starts the loading ahead of
    // time, which can shorten this wait.
    waitForFaceDetector();
    QZLogWrite(SdkLogLevel::Debug, "QZGetMediaFaceCount check QZDlibFaceIsReady end");
    const FoundFaces found = findFacesInFile(media.path);
    Retouch& retouch = media.retouch;
    for (const Landmarks& landmarks : found.faces) {
        retouch.faces.push_back({landmarks, boundsOf(landmarks)});
        logFace(retouch.faces.size() - 1, retouch.faces.back());
    }
    retouch.faceAngle = found.angle;
    // Set even when nothing was found, so a file without faces is not searched again at the next
    // count.
    retouch.facesSearched = true;
}

// With two faces, numbers 1 and 2 give entries 0 and 1, while 0, 3 and negative numbers give null.
// The pointer leads into the vector, so it must not be kept while faces are added.
FaceRecord* faceNumbered(Media& media, int32_t number) {
    return number >= 1 && number <= std::ssize(media.retouch.faces) ? &media.retouch.faces[number - 1] : nullptr;
}

}  // namespace

int32_t QZDlibFaceInit() {
    // Whether the loading could be started is not passed on; the host gets kOk either way.
    guarded(startLoadingFaceDetector);
    return kOk;
}

int32_t QZCheckOpenGLEnv() {
    return QZDlibFaceInit();
}

int32_t QZGetMediaFaceCount(QZMedia* hMedia, int32_t* pAngle) {
    QZLogPrint(SdkLogLevel::Debug, "QZGetMediaFaceCount hMedia:%p", hMedia);
    const auto count = [&](Media& media) {
        if (!media.retouch.facesSearched) searchFaces(media);
        if (pAngle) *pAngle = media.retouch.faceAngle;
        return static_cast<int32_t>(media.retouch.faces.size());
    };
    // Error codes are negative and become 0 here, so a refused handle looks like a media without
    // faces. In that case *pAngle is not written.
    return std::max(withMedia(hMedia, count), 0);
}

int32_t QZGetMediaFacePosition(QZMedia* hMedia, int32_t nIndex, QZRect* pRect) {
    QZLogPrint(SdkLogLevel::Debug, "QZGetMediaFacePosition hMedia:%p nIndex:%d", hMedia, nIndex);
    return withMedia(hMedia, [&](Media& media) {
        const FaceRecord* face = faceNumbered(media, nIndex);
        // Before a count the list is empty, so any number is refused here.
        if (!face || !pRect) return invalidError();
        *pRect = face->rect;
        return kOk;
    });
}

int32_t QZSetMediaBigEyeThinFaceBeautyParam(QZMedia* hMedia, int32_t nIndex, int32_t nBigEye, int32_t nThinFace) {
    return withMedia(hMedia, [&, name = __func__](Media& media) {
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hMedia:%p nIndex:%d nFaceCount:%zu nBigEye:%d nThinFace:%d\n", name,
                   projectOf(media), hMedia, nIndex, media.retouch.faces.size(), nBigEye, nThinFace);
        // An intensity out of range leaves the value that it would replace, on the media as on a counted face.
        if (media.retouch.faces.empty()) {
            // Without faces nIndex is ignored and the values go to the setters for the whole
            // media. If both are out of range, nothing changes and the result is kOk.
            if (isReshapeIntensity(nBigEye)) QZSetMediaBigEyeIntensity(hMedia, nBigEye);
            return isReshapeIntensity(nThinFace) ? QZSetMediaThinFaceIntensity(hMedia, nThinFace) : kOk;
        }
        FaceRecord* face = faceNumbered(media, nIndex);
        if (!face) return invalidError();
        // The two are checked separately: a refused eye value does not keep a good face value from
        // being stored, and the result does not mention it.
        if (isReshapeIntensity(nBigEye)) face->bigEye = nBigEye;
        if (isReshapeIntensity(nThinFace)) face->thinFace = nThinFace;
        return updateFilters(media);
    });
}

int32_t QZSetMediaFaceBeautyParam2(QZMedia* hMedia, int32_t nIndex, const QZFaceBeauty* pParam) {
    // Has to come first, because the log line below already reads through the pointer.
    if (!pParam) return invalidError();
    return withMedia(hMedia, [&](Media& media) {
        QZLogPrint(SdkLogLevel::Debug, "QZSetMediaFaceBeautyParam2 hMedia:%p nIndex:%d nFaceCount:%zu mouthWidth:%d",
                   hMedia, nIndex, media.retouch.faces.size(), pParam->mouthWidth);
        if (media.retouch.faces.empty()) return QZSetMediaFaceBeautyParam(hMedia, pParam);
        FaceRecord* face = faceNumbered(media, nIndex);
        if (!face) return invalidError();
        // Copies the whole block, so the face does not depend on the host's memory afterwards.
        // Every field is replaced, not just those the host meant to change.
        face->shape = *pParam;
        return updateFilters(media);
    });
}
