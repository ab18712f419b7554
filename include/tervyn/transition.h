/* Transitions from one main-track scene to the next. They are set on the outgoing scene. */
#ifndef TERVYN_TRANSITION_H
#define TERVYN_TRANSITION_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* Where a transition lies. Use either QZ_TRANSITION_OVERLAP or the others in one project. */
enum {
    QZ_TRANSITION_NONE = 0,
    QZ_TRANSITION_OVERLAP = 1,    /* the next scene starts before this one ends; from that start the transition lasts
                                   * its duration, or to the end of the overlap when that comes first; where the next
                                   * scene then covers the rest of this one, the sound of this one has ended too */
    QZ_TRANSITION_BEFORE_CUT = 2, /* at the end of this scene */
    QZ_TRANSITION_CENTERED = 3,   /* half on each side of the cut; the default */
    QZ_TRANSITION_AFTER_CUT = 4   /* at the start of the next scene */
};

/* Chooses the mode of the transition that is set next. A NULL project or scene gives 1, a deleted scene kind 17. */
int32_t QZSetSceneTransitionMode(QZProject* hVirtualVideo, QZScene* hScene, int32_t nMode);

/* Sets a gray image (.jpg, .jpeg, .png, .bmp) or else a shader transition, nDuration microseconds long or as long as
 * its two scenes allow. A missing file fails with kind 2, and an empty path or a package's folder in place of its file
 * with kind 17; either keeps the transition that was there. */
int32_t QZSetSceneTransition(QZProject* hVirtualVideo, QZScene* hScene, const char* szPath, int64_t nDuration);

/* A wipe whose shape is the brightness of an image. A NULL project or scene gives 1 whatever the path, a deleted scene
 * kind 17. */
int32_t QZSetSceneTransitionWithGrayImage(QZProject* hVirtualVideo, QZScene* hScene, const char* szPath,
                                          int64_t nDuration);

/* A transition drawn by a shader file or a package. */
int32_t QZSetSceneTransitionWithShader(QZProject* hVirtualVideo, QZScene* hScene, const char* szPath,
                                       int64_t nDuration);

/* Removes the scene's transition; this, and not an empty path, is how a cut comes back. */
int32_t QZDeleteSceneTransition(QZProject* hVirtualVideo, QZScene* hScene);

QZ_END_DECLS

#endif
