/* Doodles: strokes, shapes and fills that the brush engine paints over the frame.
 *
 * Every record here stays in the host's memory. The library keeps the pointer and reads the block,
 * its operations and their points again for each frame, so change them only while no frame is being
 * rendered and keep them alive until QZClearDoodle has returned. See docs/doodles.md. */
#ifndef TERVYN_DOODLE_H
#define TERVYN_DOODLE_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

/* DoodleOperation.nType; any other value is painted like a stroke. */
enum {
    DOODLE_OP_STROKE = 1,      /* a brush stroke along the points */
    DOODLE_OP_FLOOD_FILL = 2,  /* fills the area around the first point with the paint colour */
    DOODLE_OP_IMAGE_FILL = 3,  /* draws the clip of szImagePath into the region */
    DOODLE_OP_TEXTURE_FILL = 4 /* draws the clip of the media's frame into the region */
};

/* DoodlePoint.nState; any other value counts as up. */
enum { DOODLE_POINT_DOWN = 0, DOODLE_POINT_MOVE = 1, DOODLE_POINT_UP = 2 };

/* DoodleOperation.nShapeType. A shape spans from the first point to the last. */
enum {
    DOODLE_SHAPE_FREEHAND = -1,
    DOODLE_SHAPE_LINE = 0,
    DOODLE_SHAPE_POLYGON_RECTANGLE = 1,
    DOODLE_SHAPE_RECTANGLE = 2,
    DOODLE_SHAPE_ELLIPSE = 3,
    DOODLE_SHAPE_HEXAGON = 4 /* centred on the first point */
};

/* DoodleOperation.nBlendFunc: how a stroke meets what the doodle already holds. Any other value
 * counts as normal. */
enum {
    DOODLE_BLEND_NORMAL = 0,
    DOODLE_BLEND_SOURCE_ALPHA = 1,
    DOODLE_BLEND_REPLACE = 2,
    DOODLE_BLEND_ADD_BY_ALPHA = 3,
    DOODLE_BLEND_ERASE = 4,
    DOODLE_BLEND_SOURCE_IN = 5,
    DOODLE_BLEND_ADD = 6,
    DOODLE_BLEND_SCREEN = 7,
    DOODLE_BLEND_DESTINATION_IN = 8,
    DOODLE_BLEND_COPY = 9,
    DOODLE_BLEND_KEEP = 10
};

/* DoodleOperation.nStrokeMaskType: the stroke reveals a filtered picture instead of paint. */
enum {
    DOODLE_MASK_NONE = 0,
    DOODLE_MASK_SQUARES = 1,
    DOODLE_MASK_TRIANGLES = 2,
    DOODLE_MASK_HEXAGONS = 3,
    DOODLE_MASK_BLUR = 4,
    DOODLE_MASK_MOTION_BLUR = 5,
    DOODLE_MASK_OIL_PAINT = 6
};

enum { DOODLE_PATH_SIZE = 4096, DOODLE_REPORT_FILL = 2 };

#pragma pack(push, 4)

typedef struct DoodlePoint {
    float fX; /* fractions of the canvas; (0, 0) is its top left corner */
    float fY;
    int32_t nState;
    struct DoodlePoint* pNext;
} DoodlePoint;

typedef struct DoodleOperation {
    char szBrushPreset[DOODLE_PATH_SIZE]; /* preset file, UTF-8; empty for a hard round brush */
    float fOpacity;                       /* 0 to 1 */
    float fSize;                          /* 1 is a sixth of the shorter canvas side; 0 or less means 0.5 */
    float fRed;                           /* 0 to 1; opaque white when none of the four is above 0 */
    float fGreen;
    float fBlue;
    float fColorAlpha; /* the whole stroke's, as fOpacity is */
    int32_t nBlendFunc;
    int32_t nShapeType;
    int32_t nType;
    char szImagePath[DOODLE_PATH_SIZE];
    float fClipLeft; /* fractions of the image or frame; empty for all of it */
    float fClipTop;
    float fClipRight;
    float fClipBottom;
    float fRegionLeft; /* fractions of the canvas; empty for all of it */
    float fRegionTop;
    float fRegionRight;
    float fRegionBottom;
    int32_t nStrokeMaskType;
    DoodlePoint* pPoints;
    struct DoodleOperation* pNext;
} DoodleOperation;

typedef struct DoodleParam {
    DoodleOperation* pBatchOps; /* the finished drawing; painted anew when it changes */
    DoodleOperation* pLiveOps;  /* the operation being drawn; only new points are painted. Set to NULL without
                                   appending it to the batch, it leaves the canvas at once */
    float fLeft;                /* placement, in fractions of the frame; (0, 0, 1, 1) covers it */
    float fTop;
    float fRight;
    float fBottom;
    int32_t nRotation; /* degrees, anticlockwise */
    float fScale;
    float fAlpha; /* 0 to 1 */
} DoodleParam;

typedef struct DoodleFillReport {
    int32_t nKind;   /* DOODLE_REPORT_FILL */
    int32_t nValue;  /* always 0 */
    int32_t nResult; /* 1 when the fill was made, -1 when the point lies in no closed area */
} DoodleFillReport;

#pragma pack(pop)

/* Called on a render thread for every frame whose first live operation is a flood fill. The result
 * is ignored. It may call the doodle functions; QZClearDoodle does not wait for a call that is under way. */
typedef int32_t (*DoodleCallback)(DoodleParam* pParam, DoodleOperation* pOperation, int32_t nResult, void* pUserData,
                                  DoodleFillReport* pReport);

/* Shows the block over every frame, above the doodles added before it. */
int32_t QZAddDoodle(QZProject* hVirtualVideo, DoodleParam* pParam);

/* Sets the function that hears of the block's live flood fills. The block must have been added. */
int32_t QZSetDoodleCallback(QZProject* hVirtualVideo, DoodleParam* pParam, DoodleCallback pfnCallback, void* pUserData);

/* Announces that the block has changed. The block must have been added. */
int32_t QZUpdateDoodleParam(QZProject* hVirtualVideo, DoodleParam* pParam);

/* Undoes one QZAddDoodle of the block. Succeeds also when the block was never added; a NULL block fails. */
int32_t QZClearDoodle(QZProject* hVirtualVideo, DoodleParam* pParam);

QZ_END_DECLS

#endif
