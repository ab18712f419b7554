/* Scenes: spans of the timeline that hold media. */
#ifndef TERVYN_SCENE_H
#define TERVYN_SCENE_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* A scene of the main track, or NULL. It is the caller's until QZAddScene. */
QZScene* QZCreateScene(int64_t nStart, int64_t nEnd);

/* A picture-in-picture scene, drawn over the main track, or NULL. */
QZScene* QZCreatePIPScene(int64_t nStart, int64_t nEnd);

/* Hands the scene to the project. Adding it again changes nothing; another project refuses it. */
int32_t QZAddScene(QZProject* hVirtualVideo, QZScene* hScene);

/* Releases a scene, added or not, with its media. */
int32_t QZDeleteScene(QZScene* hScene);

/* Deletes every scene of the project, overlays, stickers and effect layers included. */
int32_t QZClearScenes(QZProject* hVirtualVideo);

/* Names the scene in the draw elements; 1 to 1023 bytes. */
int32_t QZSetSceneTag(QZScene* hScene, const char* szTag);

/* Moves the scene, with its sound and transitions, to another span. */
int32_t QZUpdateSceneTimeline(QZScene* hScene, int64_t nStart, int64_t nEnd);

/* Non-zero plays the scene's content again until the scene ends. A NULL scene gives 1, a deleted one kind 17. */
int32_t QZSetSceneRepeat(QZScene* hScene, int32_t nRepeat);

/* 0 hides the scene, any other value shows it. A NULL scene gives 1, a deleted one kind 17. */
int32_t QZSetSceneStatus(QZScene* hScene, int32_t nStatus);

/* Higher levels are drawn over lower ones; within a level, what was added later is on top. A scene starts on level 0.
 * The two functions are the same. A NULL project or scene, or a level below 0, gives 1 and changes nothing; a deleted
 * scene gives kind 17. */
int32_t QZSetPIPSceneLevel(QZProject* hVirtualVideo, QZScene* hScene, int32_t nLevel);
int32_t QZUpdatePIPSceneLevel(QZProject* hVirtualVideo, QZScene* hScene, int32_t nLevel);

/* What shows around the media of a main-track scene, which are then fitted into their rectangles: a colour, an image
 * cropped to fill the frame, a blurred copy (strength 0 to 1), or nothing. The colour's alpha is straight:
 * {0, 1, 0, 0.5} is green, half clear. An image file that cannot be read fails with kind 2; one that is deleted later
 * is left out. A NULL scene fails with kind 17 for the colour and gives 1 for the others, as a NULL path does; a
 * deleted scene gives kind 17. */
int32_t QZSetSceneBackGroundColor(QZScene* hScene, const QZColor* pColor);
int32_t QZSetSceneBackGroundImage(QZScene* hScene, const char* szPath);
int32_t QZSetSceneBackGroundGaussBlur(QZScene* hScene, float fStrength);
int32_t QZClearSceneBackGround(QZScene* hScene);

/* Puts the media below the others of its scene. The project is not used. */
int32_t QZSetMediaScenceBottomMost(QZProject* hVirtualVideo, QZMedia* hMedia);

/* Lays a silent picture or video over the whole frame; the project's new scene, or NULL. An .mp4 file is blended over
 * the picture below, so that its black stays clear. */
QZScene* QZAddOverlay(QZProject* hVirtualVideo, const char* szPath, int64_t nStart, int64_t nEnd);
int32_t QZClearOverlay(QZProject* hVirtualVideo);

/* Stretches a picture or video into a rectangle; the project's new scene, or NULL. A right or bottom edge that is not
 * above 0 is set to 1 in rtShow. */
QZScene* QZAddSticker(QZProject* hVirtualVideo, const char* szPath, int64_t nStart, int64_t nEnd, QZRect* rtShow);
int32_t QZClearSticker(QZProject* hVirtualVideo);

/* The first media of a scene, which stays the scene's, or NULL. */
QZMedia* QZGetStickerMedia(QZScene* hScene);

QZ_END_DECLS

#endif
