// Hosts fill these records in their own memory, so their byte layout is fixed.
#include <cstddef>

#include "tervyn/doodle.h"

// The pointer at offset 12 directly follows nState and ends the record at 20, so pointers are 8
// bytes wide and no padding aligns them.
static_assert(sizeof(DoodlePoint) == 20);
static_assert(offsetof(DoodlePoint, nState) == 8 && offsetof(DoodlePoint, pNext) == 12);

static_assert(sizeof(DoodleOperation) == 8280);
static_assert(offsetof(DoodleOperation, fOpacity) == 4096 && offsetof(DoodleOperation, fRed) == 4104);
static_assert(offsetof(DoodleOperation, nBlendFunc) == 4120 && offsetof(DoodleOperation, nType) == 4128);
// The image path takes 4096 bytes: 4132 + 4096 = 8228, where the clip values begin.
static_assert(offsetof(DoodleOperation, szImagePath) == 4132 && offsetof(DoodleOperation, fClipLeft) == 8228);
static_assert(offsetof(DoodleOperation, fRegionLeft) == 8244 && offsetof(DoodleOperation, nStrokeMaskType) == 8260);
static_assert(offsetof(DoodleOperation, pPoints) == 8264 && offsetof(DoodleOperation, pNext) == 8272);

// The last field starts at 40 and takes 4 bytes, which gives 44 without padding at the end.
static_assert(sizeof(DoodleParam) == 44);
static_assert(offsetof(DoodleParam, pLiveOps) == 8 && offsetof(DoodleParam, fLeft) == 16);
static_assert(offsetof(DoodleParam, nRotation) == 32 && offsetof(DoodleParam, fAlpha) == 40);

static_assert(sizeof(DoodleFillReport) == 12);
