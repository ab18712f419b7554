/*
 * Keeps a project's doodles in one list and lets the host add, refresh, remove and listen to them.
 * The host's DoodleParam pointer identifies a doodle, so later calls must pass the same pointer
 * that was added. The exports run their bodies through withProject. Adding, updating and clearing
 * end in republish, which leaves an idle project alone and otherwise pauses the preview and checks
 * that it has a render object. Setting a callback skips that step.
 */
#include "api/guard.h"
#include "api/project/playback.h"
#include "api/project/playback_state.h"
#include "core/log.h"
#include "tervyn/doodle.h"

using namespace tervyn;

namespace {

constexpr int32_t invalidAt(int32_t site) {
    return errorCodeAt(site, ErrorKind::Invalid);
}

constexpr int32_t kBadAdd = invalidAt(19872);
constexpr int32_t kBadCallback = invalidAt(19935);
constexpr int32_t kCallbackWithoutItem = invalidAt(19945);
constexpr int32_t kBadUpdate = invalidAt(19960);
constexpr int32_t kUpdateWithoutItem = invalidAt(19970);
constexpr int32_t kBadClear = invalidAt(20018);
constexpr int32_t kNoRenderObject = invalidAt(16748);

DoodleList& doodlesOf(VirtualVideoObj& project) {
    return *playbackOf(project).doodles;
}

// Render objects share the project's list, so a change reaches them by itself. A running preview restarts with it.
int32_t republish(VirtualVideoObj& project, const char* failedStep) {
    // Without a running preview there is nothing to restart, so the change to the list is enough.
    if (!project.isPreviewing()) return kOk;
    pauseForEdit(project);
    if (previewRenderObject(project)) return kOk;
    QZLogPrint(SdkLogLevel::Debug, "%s failed ret:%d", failedStep, kNoRenderObject);
    // The list has already been changed by now and is not rolled back, so a host that gets this
    // code still has its doodle added or removed.
    return kNoRenderObject;
}

}  // namespace

int32_t QZAddDoodle(QZProject* hVirtualVideo, DoodleParam* pParam) {
    const auto body = [&](VirtualVideoObj& project) {
        if (!pParam) return kBadAdd;
        doodlesOf(project).add(pParam);
        return republish(project, "QZAddDoodle QZBuild");
    };
    return withProject(hVirtualVideo, body, kBadAdd);
}

int32_t QZSetDoodleCallback(QZProject* hVirtualVideo, DoodleParam* pParam, DoodleCallback pfnCallback,
                            void* pUserData) {
    const auto body = [&](VirtualVideoObj& project) {
        if (!pParam) return kBadCallback;
        // The callback can be set only for a doodle that is already in the list, so QZAddDoodle
        // has to come first.
        return doodlesOf(project).setCallback(pParam, pfnCallback, pUserData) ? kOk : kCallbackWithoutItem;
    };
    return withProject(hVirtualVideo, body, kBadCallback);
}

int32_t QZUpdateDoodleParam(QZProject* hVirtualVideo, DoodleParam* pParam) {
    const auto body = [&](VirtualVideoObj& project) {
        // The list itself is not touched: the host edits its record in place, and this call makes
        // a running preview take it up.
        return doodlesOf(project).contains(pParam) ? republish(project, "QZUpdateDoodleParam QZBuild")
                                                   : kUpdateWithoutItem;
    };
    return withProject(hVirtualVideo, body, kBadUpdate);
}

int32_t QZClearDoodle(QZProject* hVirtualVideo, DoodleParam* pParam) {
    const auto body = [&](VirtualVideoObj& project) {
        if (!pParam) return kBadClear;
        // The result of the removal is not examined, so a record that was not in the list is not
        // reported as an error.
        doodlesOf(project).remove(pParam);
        return republish(project, "QZClearDoodle");
    };
    return withProject(hVirtualVideo, body, kBadClear);
}
