// Landmarks from the process-wide face detector, which a thread of its own loads on first use. Any thread.
#pragma once

#include <mutex>
#include <string>

#include "core/media_retouch.h"

namespace tervyn {

// Starts the loader once.
void startLoadingFaceDetector();
// Both start the loader if need be. A failed load ends the wait, with false.
bool isFaceDetectorReady();
bool waitForFaceDetector();
// Waits only if somebody has started the loader.
void finishLoadingFaceDetector();

// False for the zeros of a face without landmarks.
bool isFound(const Landmarks& landmarks);
QZRect boundsOf(const Landmarks& landmarks);
// The same points in the picture turned clockwise by 0, 90, 180 or 270 degrees.
Landmarks turned(Landmarks landmarks, int degrees);

// The first face of a video frame, looked for where the last frame's was; all zero without one.
Landmarks nkQZDlibFaceBuffGetPointRGB(const Image& frame);

struct FoundFaces {
    std::vector<Landmarks> faces;  // in the picture as stored
    int32_t angle = 0;
};

// Searches a picture file at a moderate size: upright, then turned, and at last upright at its full size.
FoundFaces findFacesInFile(const std::string& path);

// The first face of a picture file, searched for when a frame first needs it.
class StillFace {
public:
    explicit StillFace(std::string path) : path_(std::move(path)) {}

    // All zero without a face. The detector must be ready.
    Landmarks CB_LoadDlibFaceData_IMP() const;

private:
    std::string path_;
    mutable std::once_flag searched_;
    mutable Landmarks landmarks_{};
};

}  // namespace tervyn
