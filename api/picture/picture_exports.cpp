// The functions that take a picture handle. A handle that is not valid has no project, and the video functions refuse
// a null project.
#include <algorithm>
#include <cmath>
#include <optional>

#include "api/build/build.h"
#include "api/guard.h"
#include "api/project/frame_size.h"
#include "api/project/playback.h"
#include "core/handle_table.h"
#include "platform/system.h"
#include "tervyn.h"

using namespace tervyn;

namespace {

// The backdrop, the scenes, the filter layers and the LUTs made here all run from 0 to this time,
// so they overlap throughout and show together in one still picture.
constexpr int64_t kPictureSpan = 3 * QZ_SECOND;
constexpr int64_t kSnapshotTime = -1000;

// The record behind a PEPicture handle; the handle is its address. The project pointer does not
// own: PEVirtualImageDestory has to destroy the project before it drops the record. The layers are
// weak, so that the list does not keep alive a layer that the host has deleted.
struct PictureProject {
    QZProject* project = nullptr;
    // Oldest first; the project's edit lock guards the list.
    std::vector<std::weak_ptr<Scene>> adjustmentLayers;
};

HandleTable<PictureProject>& pictures() {
    return HandleTable<PictureProject>::instance();
}

QZProject* projectOf(const PEPicture* handle) {
    const auto picture = pictures().find(handle);
    return picture ? picture->project : nullptr;
}

// Runs `body` with the picture's record, under the edit lock of its project.
template <typename Body>
auto withPicture(PEPicture* handle, Body&& body, int32_t invalid = invalidError(std::source_location::current())) {
    const auto picture = pictures().find(handle);
    return withProject(
        picture ? picture->project : nullptr, [&](VirtualVideoObj&) { return body(*picture); }, invalid);
}

// Until QZAddScene succeeds the scene belongs to this function, which has to delete it on failure.
// After that it goes with the project, so a backdrop that fails needs no clean-up here: the caller
// destroys the project. Stretching lets the backdrop fill a frame of any ratio.
bool addBackdrop(QZProject* project) {
    QZScene* scene = QZCreateScene(0, kPictureSpan);
    if (QZAddScene(project, scene) < 0) {
        QZDeleteScene(scene);
        return false;
    }
    QZMedia* backdrop = QZSceneAddMedia(scene, resourcePath("default.png").c_str());
    return backdrop && QZSetMediaDisplayMode(backdrop, QZ_DISPLAY_STRETCH) >= 0;
}

// Limits the side, rounds it and makes it even by adding 1 to an odd number: 720.6 becomes 721 and
// then 722, while 1080.4 becomes 1080.
int32_t frameSide(float side) {
    const auto whole = static_cast<int32_t>(std::lround(std::clamp<float>(side, kMinFrameSide, kMaxFrameSide)));
    return whole + whole % 2;
}

// The smallest frame of the display ratio that holds a snapshot.
PixelSize frameAround(PixelSize snapshot, float ratio) {
    // Only the side that is too short for the ratio grows. A snapshot of 1000 x 1000 at 16:9 needs
    // a width of 1777.8 and keeps its height, since 562.5 is less than 1000, so the frame is 1778
    // x 1000.
    const auto width = static_cast<float>(snapshot.width);
    const auto height = static_cast<float>(snapshot.height);
    return {frameSide(std::max(width, height * ratio)), frameSide(std::max(height, width / ratio))};
}

int32_t placeInFrame(VirtualVideoObj& project, PixelSize frame) {
    // Without a preview object there are no placed images to renew, and the new size alone is
    // enough.
    const int32_t result = adoptFrameSize(project, frame);
    return result >= 0 && previewRenderObject(project) ? buildAllPictures(project) : result;
}

// Where nothing shows the picture there is no preview to stay paused in; doodles would be refused in such a one.
int32_t holdStill(VirtualVideoObj& project) {
    // The flag is cleared after the call, because pausing may set it. The result stays that of the
    // pause.
    const int32_t result = QZPreviewPause(handleOf(project));
    if (!previewRenderObject(project)) project.paused = false;
    return result;
}

// Images are placed in whole pixels of the project's frame. That of a window is small and only near the display ratio,
// which would show as bars in a large snapshot, so a snapshot gets a frame of its own.
template <typename Take>
int32_t takeSnapshot(PEPicture* picture, PixelSize size, Take take) {
    QZProject* handle = projectOf(picture);
    std::optional<PixelSize> shownFrame;
    int32_t result = withProject(handle, [&](VirtualVideoObj& project) {
        if (const int32_t held = holdStill(project); held < 0) return held;
        // Must be read before placeInFrame replaces the size. It stays empty without a window or
        // when the pause failed, and then nothing is put back.
        if (project.previewWindow) shownFrame = project.renderSize();
        return placeInFrame(project, frameAround(size, project.displayRatio));
    });
    // Runs outside withProject, so the edit lock taken for the steps above is free again by now.
    if (result >= 0) result = take(handle);
    // The window gets its frame back even when the placing or the snapshot failed. The result of
    // this step is dropped, so the host hears how the snapshot itself went.
    if (shownFrame) withProject(handle, [&](VirtualVideoObj& project) { return placeInFrame(project, *shownFrame); });
    return result;
}

}  // namespace

PEPicture* PEVirtualImageCreate() {
    return guarded([]() -> PEPicture* {
        const auto picture = std::make_shared<PictureProject>();
        // Destroys the project on every early return, and also if adding to the table throws. Only
        // the release() below, after the last step that can fail, hands the project over to the
        // record.
        std::unique_ptr<QZProject, decltype(&QZVirtualVideoDestory)> project(QZVirtualVideoCreate(),
                                                                             QZVirtualVideoDestory);
        if (!project || !addBackdrop(project.get())) return nullptr;
        pictures().add(picture);
        picture->project = project.release();
        return reinterpret_cast<PEPicture*>(picture.get());
    });
}

// A handle that is no longer in the table counts as done and gives kOk. If the project cannot be
// destroyed, the record stays, so the host can call again with the same handle.
int32_t PEVirtualImageDestory(PEPicture* hPicture) {
    if (!hPicture) return invalidError();
    QZProject* project = projectOf(hPicture);
    const int32_t result = project ? QZVirtualVideoDestory(project) : kOk;
    if (result >= 0) pictures().remove(hPicture);
    return result;
}

int32_t PESetDisplayRatio(PEPicture* hPicture, float fRatio) {
    // NaN fails the first comparison and infinity the second test.
    return fRatio > 0 && std::isfinite(fRatio) ? QZSetDisplayRatio(projectOf(hPicture), fRatio) : invalidError();
}

int32_t PEGetSnapShot(PEPicture* hPicture, int32_t nWidth, int32_t nHeight, uint8_t* pBuffer) {
    return takeSnapshot(hPicture, {nWidth, nHeight}, [&](QZProject* project) {
        return QZGetSnapShot(project, kSnapshotTime, nWidth, nHeight, pBuffer);
    });
}

int32_t PEGetSnapShot2(PEPicture* hPicture, int32_t nWidth, int32_t nHeight, const char* szPath) {
    // Checked up front, because takeSnapshot pauses the preview and changes the frame before it
    // calls the video function.
    if (isEmpty(szPath) || nWidth <= 0 || nHeight <= 0) return invalidError();
    return takeSnapshot(hPicture, {nWidth, nHeight}, [&](QZProject* project) {
        return QZGetSnapShot2(project, kSnapshotTime, nWidth, nHeight, szPath);
    });
}

int32_t PEPreview(PEPicture* hPicture) {
    QZProject* project = projectOf(hPicture);
    const int32_t result = QZPreview(project);
    // The preview is paused as soon as it has started, since a picture has nothing to play.
    return result < 0 ? result : withProject(project, holdStill);
}

// The scene covers the same time as the backdrop and shows nothing until PEAddScene puts it into a
// picture.
QZScene* PECreateScene() {
    return QZCreatePIPScene(0, kPictureSpan);
}

QZScene* PEAddFilterAdjustment(PEPicture* hPicture, const QZFilterAdjustment* pParam) {
    return withPicture(hPicture, [&](PictureProject& picture) {
        QZScene* layer = QZAddFilterAdjustment(picture.project, pParam, 0, kPictureSpan);
        if (layer) picture.adjustmentLayers.push_back(findScene(layer));
        return layer;
    });
}

// Takes no layer handle and changes the newest layer that still exists. With layers A, B and C
// added in that order and C deleted since, B gets the new parameters.
int32_t PEUpdateFilterAdjustmentParams(PEPicture* hPicture, const QZFilterAdjustment* pParam) {
    return withPicture(hPicture, [&](PictureProject& picture) {
        auto& layers = picture.adjustmentLayers;
        // Drops the layers that are gone as well as those whose handle is no longer known, so the
        // last one left can be used below.
        std::erase_if(layers, [](const auto& layer) { return !findScene(layer.lock().get()); });
        if (layers.empty()) return invalidError();
        return QZUpdateFilterAdjustmentParams(picture.project, handleOf(*layers.back().lock()), pParam);
    });
}

// The effect is not remembered in the record as filter layers are. The host has to keep the
// returned scene, which PEUpdateLUTIntensity asks for.
QZScene* PEAddLUT(PEPicture* hPicture, const char* szPath, float fIntensity) {
    if (!szPath) return failWithNull(invalidError());
    return QZAddLUT(projectOf(hPicture), szPath, fIntensity, 0, kPictureSpan);
}

int32_t PESetPreviewWindowsHwnd(PEPicture* hPicture, QZWindow hWnd) {
    return hWnd ? QZSetPreviewWindowsHwnd(projectOf(hPicture), hWnd) : invalidError();
}

int32_t PESetImageScenceBottomMost(PEPicture* hPicture, QZMedia* hImage) {
    QZProject* project = projectOf(hPicture);
    return project ? QZSetMediaScenceBottomMost(project, hImage) : invalidError();
}

// From here on the functions only exchange the picture handle for its project and return what the
// video function returns.
int32_t PESetErrorNotifyCB(PEPicture* hPicture, QZErrorCallback cbError) {
    return QZSetErrorNotifyCB(projectOf(hPicture), cbError);
}

int32_t PEPreviewInit(PEPicture* hPicture) {
    return QZPreviewInit(projectOf(hPicture));
}

int32_t PEPreviewRefresh(PEPicture* hPicture) {
    return QZPreviewRefresh(projectOf(hPicture));
}

int32_t PEGetValidShowRect(PEPicture* hPicture, QZRect* rtShow) {
    return QZGetValidShowRect(projectOf(hPicture), rtShow);
}

int32_t PEAddScene(PEPicture* hPicture, QZScene* hScene) {
    return QZAddScene(projectOf(hPicture), hScene);
}

int32_t PEClearScenes(PEPicture* hPicture) {
    return QZClearScenes(projectOf(hPicture));
}

int32_t PEUpdateLUTIntensity(PEPicture* hPicture, QZScene* hEffect, float fIntensity) {
    return QZUpdateLUTIntensity(projectOf(hPicture), hEffect, fIntensity);
}

int32_t PEAddDoodle(PEPicture* hPicture, DoodleParam* pParam) {
    return QZAddDoodle(projectOf(hPicture), pParam);
}

int32_t PEUpdateDoodleParam(PEPicture* hPicture, DoodleParam* pParam) {
    return QZUpdateDoodleParam(projectOf(hPicture), pParam);
}

int32_t PESetDoodleCallback(PEPicture* hPicture, DoodleParam* pParam, DoodleCallback pfnCallback, void* pUserData) {
    return QZSetDoodleCallback(projectOf(hPicture), pParam, pfnCallback, pUserData);
}

int32_t PEClearDoodle(PEPicture* hPicture, DoodleParam* pParam) {
    return QZClearDoodle(projectOf(hPicture), pParam);
}
