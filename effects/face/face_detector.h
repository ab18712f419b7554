#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/retouch/plane.h"

namespace tervyn {

// In pixels; the edges belong to the box.
struct FaceBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct DetectedFace {
    FaceBox box;
    std::vector<GridPoint> landmarks;  // none without a shape model
};

// Finds frontal faces and their landmarks in four-byte pixels. It first looks where the faces of the last picture
// were, which keeps video cheap. One thread at a time.
class FaceDetector {
public:
    // Slow. It loads "face_small.dat" from beside the host's executable, or else from beside the library.
    FaceDetector();
    ~FaceDetector();

    // A missing or damaged file gives false and leaves the detector as it was.
    bool loadShapeModel(const std::string& path);

    // The result holds until the next call.
    const std::vector<DetectedFace>& detectBGR(const uint8_t* pixels, int width, int height, int stride);
    const std::vector<DetectedFace>& detectRGB(const uint8_t* pixels, int width, int height, int stride);
    // Makes the next search look at the whole picture.
    void forgetFaces() { faces_.clear(); }

private:
    struct Models;

    void loadImage(const uint8_t* pixels, int width, int height, int stride, bool blueFirst);
    const std::vector<DetectedFace>& detect();

    std::unique_ptr<Models> models_;
    std::vector<DetectedFace> faces_;
};

}  // namespace tervyn
