/*
 * Finds faces with one detector shared by the process and returns their landmarks as fractions of
 * the picture's width and height. A loader task builds the detector once; `g_pFaceDetector` may be
 * read only after its future is ready, and each search holds the detector's mutex. Video frames go
 * without landmarks while loading still runs, whereas picture files wait for it and are tried at
 * up to four angles.
 */
#include "effects/face/landmarks.h"

#include <libyuv/rotate_argb.h>

#include <algorithm>
#include <future>

#include "core/log.h"
#include "effects/face/face_detector.h"
#include "platform/system.h"
#include "platform/units.h"

namespace tervyn {
namespace {

constexpr int64_t kMostSearchedPixels = 1920 * 1080;

struct SharedDetector {
    std::mutex mutex;
    FaceDetector detector;
};

// Null for good when it could not be built. It is never destroyed, because a render thread may outlive main().
SharedDetector* g_pFaceDetector = nullptr;

// The pointer is set only after the constructor has finished, so an exception leaves it null.
// Catching it here lets the future end normally, and those who wait then see the null.
void ThreadLoadFaceModel() try {
    setThreadName("tervyn-faces");
    g_pFaceDetector = new SharedDetector;
} catch (const std::exception& error) {
    QZLogPrint(SdkLogLevel::Error, "%s %s\n", __func__, error.what());
}

// Lets `finishLoadingFaceDetector` ask about the loader without starting it.
std::atomic<bool> loaderStarted = false;

// Destroying the future joins the loader, so a process does not exit under it.
std::shared_future<void> loader() {
    static const std::shared_future<void> loading = std::async(std::launch::async, ThreadLoadFaceModel);
    loaderStarted = true;
    return loading;
}

Landmarks normalised(const DetectedFace& face, const Image& image) {
    Landmarks landmarks{};
    // Points that the detector did not give stay zero, which `isFound` relies on.
    for (size_t i = 0; i < std::min(landmarks.size(), face.landmarks.size()); ++i) {
        landmarks[i] = {static_cast<float>(face.landmarks[i].x) / static_cast<float>(image.width),
                        static_cast<float>(face.landmarks[i].y) / static_cast<float>(image.height)};
    }
    return landmarks;
}

// Every face of a still. What the detector remembers is of another picture, and would hide this one's faces.
std::vector<Landmarks> nkQZDlibFaceBuffBGRAGetPoint(const Image& image) {
    // The lock covers the loop too, because the faces are a reference into the detector that the
    // next search overwrites.
    const std::scoped_lock lock(g_pFaceDetector->mutex);
    FaceDetector& detector = g_pFaceDetector->detector;
    detector.forgetFaces();
    std::vector<Landmarks> faces;
    for (const DetectedFace& face :
         detector.detectBGR(image.pixels.data(), image.width, image.height, image.stride())) {
        faces.push_back(normalised(face, image));
    }
    if (faces.empty()) QZLogWrite(SdkLogLevel::Debug, "nkQZDlibFaceBuffGetPoint no face");
    return faces;
}

// Shrinks both sides by a tenth until the area fits: 2000 x 1500 becomes 1800 x 1350, then 1620 x
// 1215, which is 1,968,300 pixels.
PixelSize searchSize(PixelSize size) {
    constexpr float kStep = 0.9f;
    const auto reduced = [](int length) { return std::max(1, static_cast<int>(static_cast<float>(length) * kStep)); };
    while (int64_t{size.width} * size.height > kMostSearchedPixels) size = {reduced(size.width), reduced(size.height)};
    return size;
}

Image turnedImage(const Image& image, int degrees) {
    Image result{image.width, image.height, std::vector<uint8_t>(image.pixels.size())};
    if (degrees % (2 * kQuarterTurn) != 0) std::swap(result.width, result.height);
    // The cast works because libyuv's modes have the values 0, 90, 180 and 270; `degrees` must be
    // one of them.
    libyuv::ARGBRotate(image.pixels.data(), image.stride(), result.pixels.data(), result.stride(), image.width,
                       image.height, static_cast<libyuv::RotationMode>(degrees));
    return result;
}

}  // namespace

void startLoadingFaceDetector() {
    loader();
}

bool isFaceDetectorReady() {
    // The future is checked first, because reading the pointer while the loader may still write it
    // would be a data race.
    return loader().wait_for(std::chrono::seconds(0)) == std::future_status::ready && g_pFaceDetector;
}

bool waitForFaceDetector() {
    loader().wait();
    return g_pFaceDetector != nullptr;
}

void finishLoadingFaceDetector() {
    if (loaderStarted) loader().wait();
}

bool isFound(const Landmarks& landmarks) {
    return landmarks.front().x > 0 && landmarks.front().y > 0;
}

QZRect boundsOf(const Landmarks& landmarks) {
    // Starts inside out, so that the first point between 0 and 1 sets all four edges.
    QZRect rect{1, 1, 0, 0};
    for (const auto [x, y] : landmarks) {
        rect = {std::min(rect.left, x), std::min(rect.top, y), std::max(rect.right, x), std::max(rect.bottom, y)};
    }
    return rect;
}

Landmarks turned(Landmarks landmarks, int degrees) {
    // A quarter turn would move the zeros of a missing face to (1, 0), and they would no longer
    // read as missing.
    if (landmarks.front().x == 0 && landmarks.front().y == 0) return landmarks;
    for (Landmark& point : landmarks) {
        // One clockwise quarter turn takes (0.25, 0.1) to (0.9, 0.25).
        for (int turn = 0; turn < degrees % kFullTurn; turn += kQuarterTurn) point = {1 - point.y, point.x};
    }
    return landmarks;
}

Landmarks nkQZDlibFaceBuffGetPointRGB(const Image& frame) {
    if (!isFaceDetectorReady()) {
        QZLogWrite(SdkLogLevel::Debug, "nkQZDlibFaceBuffGetPoint g_pFaceDetector null");
        return {};
    }
    const std::scoped_lock lock(g_pFaceDetector->mutex);
    const auto& faces =
        g_pFaceDetector->detector.detectRGB(frame.pixels.data(), frame.width, frame.height, frame.stride());
    return faces.empty() ? Landmarks{} : normalised(faces.front(), frame);
}

FoundFaces findFacesInFile(const std::string& path) {
    const auto picture = readImageFile(path);
    if (!picture || !waitForFaceDetector()) return {};
    const PixelSize size = searchSize({picture->width, picture->height});
    const Image reduced = scaledImage(*picture, size.width, size.height);
    for (int angle = 0; angle < kFullTurn; angle += kQuarterTurn) {
        FoundFaces found{nkQZDlibFaceBuffBGRAGetPoint(turnedImage(reduced, angle)), angle};
        QZLogPrint(SdkLogLevel::Debug, "CB_LoadDlibFaceData_IMP ret:%zu angle:%d", found.faces.size(), angle);
        // Completes the circle to get back to the stored picture: a face found at 90 degrees is
        // turned by 270 more. At 0 the 360 degrees make no turn.
        for (Landmarks& face : found.faces) face = turned(face, kFullTurn - angle);
        if (!found.faces.empty()) return found;
    }
    // Equal sizes mean that nothing was reduced, so the search at angle 0 has already seen this
    // picture.
    if (reduced.pixels.size() == picture->pixels.size()) return {};
    return {nkQZDlibFaceBuffBGRAGetPoint(*picture)};
}

Landmarks StillFace::CB_LoadDlibFaceData_IMP() const {
    // Threads that arrive together wait for one search. Finding no face counts as an answer and is
    // not tried again.
    std::call_once(searched_, [this] {
        const FoundFaces found = findFacesInFile(path_);
        if (!found.faces.empty()) landmarks_ = found.faces.front();
    });
    return landmarks_;
}

}  // namespace tervyn
