// The data of the retouching nodes; see filter_data.h.
#pragma once

#include <cstdint>

#include "tervyn/media_blocks.h"

namespace tervyn {

/// VFT_ID_AI_MATTING.
struct MattingData {
    int32_t mode;
    char config[4096];
};

/// VFT_ID_HDR.
struct HdrData {
    float strength;
};

/// VFT_ID_FLOW_EFFECT.
struct FlowData {
    float duration;  ///< of one cycle, in microseconds
    int32_t repeatType;
};

/// VFT_ID_DLIB_DY, each from 0 to 1.
struct FaceReshapeData {
    double thinFace;
    double bigEye;
};

/// VFT_ID_DLIB_FACE.
struct FaceBeautyData {
    QZFaceBeauty shape;
};

}  // namespace tervyn
