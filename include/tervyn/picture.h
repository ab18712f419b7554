/* Editing one still picture, with or without a window.
 *
 * A picture is a project that starts with a black backdrop. Images are laid over it in scenes, which are the ordinary
 * scenes and media under other names. A function that names its QZ twin, or has "Image" where a QZ function has
 * "Media", takes that function's values and gives its results. */
#ifndef TERVYN_PICTURE_H
#define TERVYN_PICTURE_H

#include "tervyn/doodle.h"
#include "tervyn/mask.h"
#include "tervyn/media_blocks.h"
#include "tervyn/project.h"
#include "tervyn/types.h"

QZ_BEGIN_DECLS

typedef struct PEPicture PEPicture;

/* ---- The picture ---- */

/* A new picture with a display ratio of 16:9, or NULL when "resource/default.png" is not beside the library. */
PEPicture* PEVirtualImageCreate(void);
/* Releases the picture with all that was added to it. A destroyed handle gives 1. */
int32_t PEVirtualImageDestory(PEPicture* hPicture);

/* Width over height of the picture, above 0. Set it before the window. */
int32_t PESetDisplayRatio(PEPicture* hPicture, float fRatio);

/* Draws the picture into nWidth x nHeight premultiplied blue-green-red-alpha pixels. A size that does not have the
 * display ratio stretches it. */
int32_t PEGetSnapShot(PEPicture* hPicture, int32_t nWidth, int32_t nHeight, uint8_t* pBuffer);
/* The same, saved to a ".png", ".jpg", ".jpeg" or ".bmp" file. As with an export, another extension fails with
 * QZ_ERROR_UNKNOWN_CONTAINER, and a file that cannot be written, as in a missing folder, with
 * QZ_ERROR_CANNOT_CREATE_OUTPUT. */
int32_t PEGetSnapShot2(PEPicture* hPicture, int32_t nWidth, int32_t nHeight, const char* szPath);

/* As their QZ twins. */
int32_t PESetErrorNotifyCB(PEPicture* hPicture, QZErrorCallback cbError);
void PEGetLastErrorCode(int32_t* pLow, int32_t* pHigh);
int32_t PEGetOpenGLVersion(char* szVersion);
/* A second name in this header only; a binding that looks functions up asks for QZCheckOpenGLEnv. */
#define PECheckOpenGLEnv QZCheckOpenGLEnv

/* ---- Showing it in a window; snapshots need none of this ---- */

/* Call these three in this order. The window may not be 0. PEPreview shows the picture and holds it. */
int32_t PESetPreviewWindowsHwnd(PEPicture* hPicture, QZWindow hWnd);
int32_t PEPreviewInit(PEPicture* hPicture);
int32_t PEPreview(PEPicture* hPicture);
/* Shows the edits made since the picture was last drawn. */
int32_t PEPreviewRefresh(PEPicture* hPicture);
/* As QZGetValidShowRect. */
int32_t PEGetValidShowRect(PEPicture* hPicture, QZRect* rtShow);

/* ---- Scenes and their images ---- */

/* A scene that is drawn over those added before it, or NULL. It is the caller's until PEAddScene. */
QZScene* PECreateScene(void);
int32_t PEAddScene(PEPicture* hPicture, QZScene* hScene);
/* Releases a scene with its images, or an adjustment or LUT layer. */
int32_t PEDeleteScene(QZScene* hScene);
/* Deletes every scene and layer, and the backdrop too. */
int32_t PEClearScenes(PEPicture* hPicture);

QZMedia* PESceneAddImage(QZScene* hScene, const char* szPath);
QZMedia* PESceneCreateImage(const char* szPath);
int32_t PESceneAddImageHandle(QZScene* hScene, QZMedia* hImage);
int32_t PESceneDeleteImage(QZMedia* hImage);
int32_t PESceneClearImage(QZScene* hScene);

/* ---- Placing an image ---- */

/* Unlike their twins, these two leave the caller's rectangle as it is. */
int32_t PESetImageShowRect(QZMedia* hImage, const QZRect* rtShow);
int32_t PESetImageClip(QZMedia* hImage, const QZRect* rtClip);
/* Turns the placed image about its centre by any angle, as QZSetMediaAnimationAngle. */
int32_t PESetImageRotateAngle(QZMedia* hImage, int32_t nAngle);
int32_t PESetImageFlip(QZMedia* hImage, int32_t nFlip);
int32_t PESetImageTransparency(QZMedia* hImage, double fOpacity);
int32_t PESetImageStatus(QZMedia* hImage, int32_t nStatus);
int32_t PESetImageScenceBottomMost(PEPicture* hPicture, QZMedia* hImage);

/* ---- The colours of an image ---- */

/* From -100 to 100; 0 changes nothing. Vignette and exposure have no effect. */
int32_t PESetImageBright(QZMedia* hImage, int32_t nValue);
int32_t PESetImageContrast(QZMedia* hImage, int32_t nValue);
int32_t PESetImageSaturation(QZMedia* hImage, int32_t nValue);
int32_t PESetImageVignette(QZMedia* hImage, int32_t nValue);
int32_t PESetImageExposure(QZMedia* hImage, int32_t nValue);
int32_t PESetImageTint(QZMedia* hImage, int32_t nValue);
int32_t PESetImageShadow(QZMedia* hImage, int32_t nValue);
int32_t PESetImageGraininess(QZMedia* hImage, int32_t nValue);
int32_t PESetImageHighlight(QZMedia* hImage, int32_t nValue);
int32_t PESetImageLightSensation(QZMedia* hImage, int32_t nValue);
int32_t PESetImageFade(QZMedia* hImage, int32_t nValue);
int32_t PESetImageSharp(QZMedia* hImage, int32_t nValue);
int32_t PESetImageWhiteBalance(QZMedia* hImage, int32_t nValue);

/* These two keep the pointer: the block must live until it is replaced, removed with NULL, or the image is deleted. */
int32_t PESetImageHSL(QZMedia* hImage, const QZHsl* pHSL);
int32_t PESetImageRGBCurve(QZMedia* hImage, const QZRgbCurve* pRGBCurve);
int32_t PESetImageHighLightShadow(QZMedia* hImage, const QZHighLightShadow* pParam);

/* The path may not be empty, and no intensity may be negative. */
int32_t PESetImageLUT(QZMedia* hImage, const char* szPath, float fIntensity);
int32_t PEUpdateImageLUTIntensity(QZMedia* hImage, float fIntensity);
int32_t PEClearImageLUT(QZMedia* hImage);

/* ---- Layers that colour all that was added before them ---- */

/* As QZAddFilterAdjustment. */
QZScene* PEAddFilterAdjustment(PEPicture* hPicture, const QZFilterAdjustment* pParam);
/* Updates the newest adjustment layer that the picture still has; fails without one. */
int32_t PEUpdateFilterAdjustmentParams(PEPicture* hPicture, const QZFilterAdjustment* pParam);
/* As QZAddLUT and QZUpdateLUTIntensity. */
QZScene* PEAddLUT(PEPicture* hPicture, const char* szPath, float fIntensity);
int32_t PEUpdateLUTIntensity(PEPicture* hPicture, QZScene* hEffect, float fIntensity);

/* ---- Masks, blur and cut-outs ---- */

QZMask* PEAddImageMaskFromConfig(QZMedia* hImage, const char* szConfigPath);
int32_t PEUpdateImageMaskParam(QZMedia* hImage, QZMask* hMask, const QZMaskParam* pParam);
/* As QZMediaClearMask. */
int32_t PEClearImageMask(QZMedia* hImage);

int32_t PESetImageBlur(QZMedia* hImage, const QZBlur* pBlur);
int32_t PESetImageChromaKey(QZMedia* hImage, int32_t nEnable, uint8_t nRed, uint8_t nGreen, uint8_t nBlue,
                            int32_t nSetting1, int32_t nSetting2, int32_t nSetting3, int32_t nMode);
int32_t PESetImageAIMatting(QZMedia* hImage, int32_t nEnable, int32_t nMode, const char* szConfig);

/* ---- Doodles, whose blocks stay the host's; see doodle.h ---- */

/* A doodle is painted at the size of the window or snapshot that first shows it. Clear it and add it again before a
 * larger snapshot, or it is enlarged. */
int32_t PEAddDoodle(PEPicture* hPicture, DoodleParam* pParam);
int32_t PEUpdateDoodleParam(PEPicture* hPicture, DoodleParam* pParam);
int32_t PESetDoodleCallback(PEPicture* hPicture, DoodleParam* pParam, DoodleCallback pfnCallback, void* pUserData);
int32_t PEClearDoodle(PEPicture* hPicture, DoodleParam* pParam);

int32_t PEAddImageDoodleExMosaic(QZMedia* hImage, const DoodleParam* pParam);
int32_t PEUpdateImageDoodleExMosaicParam(QZMedia* hImage, const DoodleParam* pParam);
int32_t PEClearImageDoodleExMosaic(QZMedia* hImage);

/* ---- Retouching; see retouch.h ---- */

/* Skin smoothing, brightening and tone, 0 to 100. An intensity outside that range fails with kind 17. */
int32_t PESetImageBeautyBlurIntensity(QZMedia* hImage, int32_t nIntensity);
int32_t PESetImageBeautyBrightIntensity(QZMedia* hImage, int32_t nIntensity);
int32_t PESetImageBeautyToneIntensity(QZMedia* hImage, int32_t nIntensity);

/* Unlike its twin, the count is an error code for NULL. */
int32_t PEGetImageFaceCount(QZMedia* hImage, int32_t* pAngle);
int32_t PEGetImageFacePosition(QZMedia* hImage, int32_t nIndex, QZRect* pRect);

/* Search for faces and reshape all of them, from -100 to 100. Without a face the result is 0. */
int32_t PESetImageBigEyeIntensity(QZMedia* hImage, int32_t nIntensity);
int32_t PESetImageThinFaceIntensity(QZMedia* hImage, int32_t nIntensity);
int32_t PESetImageBigEyeThinFaceBeautyParam(QZMedia* hImage, int32_t nIndex, int32_t nBigEye, int32_t nThinFace);
int32_t PESetImageFaceBeautyParam(QZMedia* hImage, const QZFaceBeauty* pParam);
int32_t PESetImageFaceBeautyParam2(QZMedia* hImage, int32_t nIndex, const QZFaceBeauty* pParam);

int32_t PESetImageDehaze(QZMedia* hImage, float fStrength);
int32_t PESetImageErasure(QZMedia* hImage, const char* szMaskPath);
int32_t PESetImageHDR(QZMedia* hImage, float fValue);

QZ_END_DECLS

#endif
