// The data of the retouching nodes; see filter_data.h.
#pragma once

#include <cstdint>

#include "core/media_retouch.h"
#include "effects/shared_ref.h"

namespace tervyn {

class FlowPlan;

// VFT_ID_AI_MATTING.
struct MattingData {
    SharedRef<MattingInstance> instance;
};

// VFT_ID_DEHAZE, VFT_ID_HDR and VFT_ID_ERASURE: a picture that was computed on the CPU, and how much of it shows.
struct ComputedPictureData {
    SharedRef<Image> picture;
    float strength;
};

// VFT_ID_FLOW_EFFECT.
struct FlowData {
    SharedRef<FlowPlan> plan;
    float duration;  // of one cycle, in microseconds
    int32_t repeatType;
};

// Which face a node is for. A list holds one node for each face that changes.
struct FaceChoice {
    SharedRef<StillFace> search;  // for a media whose faces were not counted; it replaces the landmarks
    Landmarks landmarks;
};

// VFT_ID_DLIB_DY, each from -1 to 1.
struct FaceReshapeData {
    FaceChoice face;
    double thinFace;
    double bigEye;
};

// VFT_ID_DLIB_FACE.
struct FaceBeautyData {
    FaceChoice face;
    QZFaceBeauty shape;
};

}  // namespace tervyn
