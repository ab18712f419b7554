// The picture functions that need no picture handle. Most are a video function under another name.
#include <algorithm>

#include "api/guard.h"
#include "tervyn.h"

using namespace tervyn;

namespace {

// An intensity that is out of range leaves the face's own as it is.
constexpr int32_t kUnchanged = -1000;

// Faces count from 1. A negative face count is a failure: it becomes the result and the loop does
// not run. An image without faces gives 0. The first face that fails ends the loop, so with three
// faces and a failure at the second, the first keeps its new shape and the third is not touched.
int32_t reshapeEveryFace(QZMedia* image, int32_t bigEye, int32_t thinFace) {
    const int32_t faces = PEGetImageFaceCount(image, nullptr);
    int32_t result = std::min(faces, 0);
    for (int32_t face = 1; face <= faces && result >= 0; ++face) {
        result = QZSetMediaBigEyeThinFaceBeautyParam(image, face, bigEye, thinFace);
    }
    return result;
}

// The video functions write the rectangle that they stored back into their argument.
int32_t setCopy(int32_t (*set)(QZMedia*, QZRect*), QZMedia* image, const QZRect* rect) {
    if (!rect) return invalidError();
    QZRect copy = *rect;
    return set(image, &copy);
}

}  // namespace

// The picture functions keep no error state of their own; the codes are those that the video
// functions report.
void PEGetLastErrorCode(int32_t* pLow, int32_t* pHigh) {
    QZGetLastErrorCode(pLow, pHigh);
}

int32_t PEGetOpenGLVersion(char* szVersion) {
    return QZGetOpenGLVersion(szVersion);
}

int32_t PEDeleteScene(QZScene* hScene) {
    return QZDeleteScene(hScene);
}

// Makes the image and puts it into the scene in one step.
QZMedia* PESceneAddImage(QZScene* hScene, const char* szPath) {
    return QZSceneAddMedia(hScene, szPath);
}

// Takes no scene: the image belongs to none until PESceneAddImageHandle puts it into one.
QZMedia* PESceneCreateImage(const char* szPath) {
    return QZSceneCreateMedia(szPath);
}

int32_t PESceneAddImageHandle(QZScene* hScene, QZMedia* hImage) {
    return QZSceneAddMediaHandle(hScene, hImage);
}

// The image alone is enough here, while PESceneClearImage works on a whole scene.
int32_t PESceneDeleteImage(QZMedia* hImage) {
    return QZSceneDeleteMedia(hImage);
}

int32_t PESceneClearImage(QZScene* hScene) {
    return QZSceneClearMedia(hScene);
}

// Goes through setCopy, so the host's rectangle stays as it was, and the host does not learn from
// it which rectangle was stored. A null rectangle is refused before the video function is called.
int32_t PESetImageShowRect(QZMedia* hImage, const QZRect* rtShow) {
    return setCopy(QZSetMediaShowRect, hImage, rtShow);
}

// The same copy protects the host's clip rectangle.
int32_t PESetImageClip(QZMedia* hImage, const QZRect* rtClip) {
    return setCopy(QZSetMediaClip, hImage, rtClip);
}

// The angle of a still image is the animation angle of the media, so both names change one and the
// same setting.
int32_t PESetImageRotateAngle(QZMedia* hImage, int32_t nAngle) {
    return QZSetMediaAnimationAngle(hImage, nAngle);
}

int32_t PESetImageFlip(QZMedia* hImage, int32_t nFlip) {
    return QZSetMediaFlip(hImage, nFlip);
}

int32_t PESetImageTransparency(QZMedia* hImage, double fOpacity) {
    return QZSetMediaTransparency(hImage, fOpacity);
}

int32_t PESetImageStatus(QZMedia* hImage, int32_t nStatus) {
    return QZSetMediaStatus(hImage, nStatus);
}

// From here to PESetImageWhiteBalance the value is handed over unchanged. Any limit on its range
// is up to the video function, whose result is returned as it is.
int32_t PESetImageBright(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaBright(hImage, nValue);
}

int32_t PESetImageContrast(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaContrast(hImage, nValue);
}

int32_t PESetImageSaturation(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaSaturation(hImage, nValue);
}

int32_t PESetImageVignette(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaVignette(hImage, nValue);
}

int32_t PESetImageExposure(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaExposure(hImage, nValue);
}

int32_t PESetImageTint(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaTint(hImage, nValue);
}

int32_t PESetImageShadow(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaShadow(hImage, nValue);
}

int32_t PESetImageGraininess(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaGraininess(hImage, nValue);
}

int32_t PESetImageHighlight(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaHighlight(hImage, nValue);
}

int32_t PESetImageLightSensation(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaLightSensation(hImage, nValue);
}

int32_t PESetImageFade(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaFade(hImage, nValue);
}

int32_t PESetImageSharp(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaSharp(hImage, nValue);
}

int32_t PESetImageWhiteBalance(QZMedia* hImage, int32_t nValue) {
    return QZSetMediaWhiteBalance(hImage, nValue);
}

// The pointer is passed on as it comes, null included, as it is for the RGB curve and the
// highlight and shadow settings below.
int32_t PESetImageHSL(QZMedia* hImage, const QZHsl* pHSL) {
    return QZSetMediaHSL(hImage, pHSL);
}

int32_t PESetImageRGBCurve(QZMedia* hImage, const QZRgbCurve* pRGBCurve) {
    return QZSetMediaRGBCurve(hImage, pRGBCurve);
}

int32_t PESetImageHighLightShadow(QZMedia* hImage, const QZHighLightShadow* pParam) {
    return QZSetMediaHighLightShadow(hImage, pParam);
}

// An empty path is refused here and does not reach QZSetMediaLUT. To take a table away, the host
// calls PEClearImageLUT.
int32_t PESetImageLUT(QZMedia* hImage, const char* szPath, float fIntensity) {
    return isEmpty(szPath) ? invalidError() : QZSetMediaLUT(hImage, szPath, fIntensity);
}

// The comparison is false for NaN, so that is refused together with negative values. 0 is
// accepted, and no upper limit is checked here.
int32_t PEUpdateImageLUTIntensity(QZMedia* hImage, float fIntensity) {
    return fIntensity >= 0 ? QZUpdateMediaLUTIntensity(hImage, fIntensity) : invalidError();
}

int32_t PEClearImageLUT(QZMedia* hImage) {
    return QZClearMediaLUT(hImage);
}

// The returned mask is the handle that PEUpdateImageMaskParam needs later, so the host has to keep
// it.
QZMask* PEAddImageMaskFromConfig(QZMedia* hImage, const char* szConfigPath) {
    return QZAddMediaMaskFromConfig(hImage, szConfigPath);
}

int32_t PEUpdateImageMaskParam(QZMedia* hImage, QZMask* hMask, const QZMaskParam* pParam) {
    return QZUpdateMediaMaskParam(hImage, hMask, pParam);
}

// Takes no mask handle, so it cannot be used to remove one mask out of several.
int32_t PEClearImageMask(QZMedia* hImage) {
    return QZMediaClearMask(hImage);
}

int32_t PESetImageBlur(QZMedia* hImage, const QZBlur* pBlur) {
    return QZSetMediaBlur(hImage, pBlur);
}

int32_t PESetImageChromaKey(QZMedia* hImage, int32_t nEnable, uint8_t nRed, uint8_t nGreen, uint8_t nBlue,
                            int32_t nSetting1, int32_t nSetting2, int32_t nSetting3, int32_t nMode) {
    return QZSetMediaChromaKey(hImage, nEnable, nRed, nGreen, nBlue, nSetting1, nSetting2, nSetting3, nMode);
}

int32_t PESetImageAIMatting(QZMedia* hImage, int32_t nEnable, int32_t nMode, const char* szConfig) {
    return QZSetMediaAIMatting(hImage, nEnable, nMode, szConfig);
}

// Returns a status and no handle. An update therefore has only the image and pParam to tell which
// doodle is meant.
int32_t PEAddImageDoodleExMosaic(QZMedia* hImage, const DoodleParam* pParam) {
    return QZAddMediaDoodleExMosaic(hImage, pParam);
}

int32_t PEUpdateImageDoodleExMosaicParam(QZMedia* hImage, const DoodleParam* pParam) {
    return QZUpdateMediaDoodleExMosaicParam(hImage, pParam);
}

int32_t PEClearImageDoodleExMosaic(QZMedia* hImage) {
    return QZClearMediaDoodleExMosaic(hImage);
}

// The three intensities from here on take no face index, unlike the eye and face shapes further
// down.
int32_t PESetImageBeautyBlurIntensity(QZMedia* hImage, int32_t nIntensity) {
    return QZSetMediaBeautyBlurIntensity(hImage, nIntensity);
}

int32_t PESetImageBeautyBrightIntensity(QZMedia* hImage, int32_t nIntensity) {
    return QZSetMediaBeautyBrightIntensity(hImage, nIntensity);
}

int32_t PESetImageBeautyToneIntensity(QZMedia* hImage, int32_t nIntensity) {
    return QZSetMediaBeautyToneIntensity(hImage, nIntensity);
}

// Gives the number of faces, or a negative value on failure, so callers must check the sign before
// they count up to it. The angle may be left out: reshapeEveryFace passes null for it.
int32_t PEGetImageFaceCount(QZMedia* hImage, int32_t* pAngle) {
    return hImage ? QZGetMediaFaceCount(hImage, pAngle) : invalidError();
}

int32_t PEGetImageFacePosition(QZMedia* hImage, int32_t nIndex, QZRect* pRect) {
    return QZGetMediaFacePosition(hImage, nIndex, pRect);
}

// Sets the eyes of all faces and passes kUnchanged for the other strength, so what
// PESetImageThinFaceIntensity set before is kept. The two can thus be called in any order.
int32_t PESetImageBigEyeIntensity(QZMedia* hImage, int32_t nIntensity) {
    return reshapeEveryFace(hImage, nIntensity, kUnchanged);
}

int32_t PESetImageThinFaceIntensity(QZMedia* hImage, int32_t nIntensity) {
    return reshapeEveryFace(hImage, kUnchanged, nIntensity);
}

// Sets both strengths of a single face in one call. The index is the one that reshapeEveryFace
// counts through, from 1 up to the number of faces.
int32_t PESetImageBigEyeThinFaceBeautyParam(QZMedia* hImage, int32_t nIndex, int32_t nBigEye, int32_t nThinFace) {
    return QZSetMediaBigEyeThinFaceBeautyParam(hImage, nIndex, nBigEye, nThinFace);
}

int32_t PESetImageFaceBeautyParam(QZMedia* hImage, const QZFaceBeauty* pParam) {
    return QZSetMediaFaceBeautyParam(hImage, pParam);
}

// Takes the index of a face, where PESetImageFaceBeautyParam has only the image to go by.
int32_t PESetImageFaceBeautyParam2(QZMedia* hImage, int32_t nIndex, const QZFaceBeauty* pParam) {
    return QZSetMediaFaceBeautyParam2(hImage, nIndex, pParam);
}

int32_t PESetImageDehaze(QZMedia* hImage, float fStrength) {
    return QZSetMediaDehaze(hImage, fStrength);
}

int32_t PESetImageErasure(QZMedia* hImage, const char* szMaskPath) {
    return QZSetMediaErasure(hImage, szMaskPath);
}

int32_t PESetImageHDR(QZMedia* hImage, float fValue) {
    return QZSetMediaHDR(hImage, fValue);
}
