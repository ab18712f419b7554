// What retouching keeps with a media. Pictures and landmarks are those of the file as stored, before any turn.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/image_file.h"
#include "tervyn/media_blocks.h"
#include "tervyn/types.h"

namespace tervyn {

class MattingInstance;
class StillFace;

// In fractions of the picture.
struct Landmark {
    float x = 0;
    float y = 0;
};

// 0-16 jaw line, 17-26 brows, 27-35 nose, 36-47 eyes, 48-67 mouth. All zero for a face without landmarks.
using Landmarks = std::array<Landmark, 68>;

struct FaceRecord {
    Landmarks landmarks;
    QZRect rect{};
    QZFaceBeauty shape{};
    int32_t thinFace = 0;
    int32_t bigEye = 0;
};

struct Retouch {
    bool facesSearched = false;
    int32_t faceAngle = 0;  // the clockwise turn at which they were found
    std::vector<FaceRecord> faces;

    // These three are premultiplied. Nothing computes the HDR picture, whose bytes would be red first.
    std::shared_ptr<const Image> dehazed;
    std::shared_ptr<const Image> erased;
    std::shared_ptr<const Image> hdrPicture;
    float dehaze = 0;

    // Made by the first filter list that needs them, and used by render threads.
    mutable std::shared_ptr<const StillFace> stillFace;
    mutable std::shared_ptr<const MattingInstance> matting;
};

}  // namespace tervyn
