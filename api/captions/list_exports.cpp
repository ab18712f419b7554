// How captions are made, join a project, take their place in its layers and timeline, and go.

#include "api/captions/caption_edit.h"
#include "api/media/media_edit.h"
#include "api/project/playback.h"
#include "captions/templates/templates.h"
#include "core/log.h"
#include "platform/files.h"

using namespace tervyn;

namespace {

constexpr int32_t kStretchingFontSize = 15;

// Runs `body` with a caption, unlocked, and with its project, under that project's edit lock; null when it has none.
template <typename Body>
int32_t withCaptionInProject(QZCaption* handle, int32_t invalid, Body&& body) {
    // The shared pointer keeps the caption alive through `body`, even when another thread deletes
    // it meanwhile. `body` gets the caption unlocked and has to take caption.mutex itself where it
    // needs it, as changeTimes does.
    return guarded([&]() -> int32_t {
        const std::shared_ptr<Caption> caption = findRecord(handle);
        if (!caption) return invalid;
        std::unique_lock lock(caption->mutex);
        const std::shared_ptr<VirtualVideoObj> project = caption->project.lock();
        // The caption's mutex is given up before the project's lock is taken. addCaption takes
        // them the other way round, project first and then caption, so holding this one while
        // waiting for the project could deadlock.
        lock.unlock();
        // A caption that was never added, or whose project is gone, has no project lock to take.
        if (!project) return body(*caption, nullptr);
        // The caption may have been deleted while this thread waited for the lock.
        const auto ifStillThere = [&](VirtualVideoObj& live) {
            return findRecord(handle) ? body(*caption, &live) : invalid;
        };
        return withProject(handleOf(*project), ifStillThere, invalid);
    });
}

// Applies to a plain stretching caption without a width whose first item has no font size: 0
// becomes 15, while 24 stays 24. Further items are left alone. The caller holds the caption's
// mutex.
void giveStretchingTextASize(Caption& caption) {
    const CaptionParam& param = caption.param;
    if (param.nType != QZ_CAPTION_PLAIN || !param.bStretch || param.fWidth > 0 || caption.items.empty()) return;
    int32_t& fontSize = caption.items.front().param.nFontSize;
    if (fontSize > 0) return;
    fontSize = kStretchingFontSize;
    QZLogPrint(SdkLogLevel::Debug, "%s fontsize:%d line:%d\n", "QZAddCaption", fontSize, 2458);
}

// The caller holds the project's edit lock. The checks come before the first change to the
// caption's project or layer order, so a refused caption stays unattached and can be added again
// later.
int32_t addCaption(VirtualVideoObj& project, const std::shared_ptr<Caption>& caption) {
    const bool lacksRenderObject = project.isPreviewing() && renderObjects(project).empty();
    std::unique_lock lock(caption->mutex);
    const std::shared_ptr<VirtualVideoObj> owner = caption->project.lock();
    // `released` catches a caption that was deleted between the caller's lookup and this lock.
    if (caption->released || (owner && owner.get() != &project)) return invalidAt(2447);
    // Adding a caption twice to the same project succeeds without giving it a second order number
    // or a second list entry.
    if (owner) return kOk;
    // Bound to another project's scene, it would show in neither project.
    const std::shared_ptr<Scene> bound = caption->boundScene.lock();
    // A scene that has not joined a project yet is accepted.
    if (bound && bound->project && bound->project != &project) return invalidError();
    if (const int32_t result = readTemplateSurroundings(*caption); result < 0) return result;
    if (lacksRenderObject) {
        QZLogPrint(SdkLogLevel::Error, "%s QZBuild failed ret:%d", "QZAddCaption", invalidAt(16542));
        return invalidAt(16542);
    }

    giveStretchingTextASize(*caption);
    // The link back is weak: the project's list holds the caption by shared pointer, and a strong
    // link here would keep both alive forever.
    caption->project = project.weak_from_this();
    // The counter is raised first, so a counter at 4 gives order 5. The same number is the
    // caption's key in captionsOf(project), and QZDeleteCaption removes it by that key, so it must
    // not change while the caption is in the list.
    const int32_t order = caption->layer.order = ++project.layerOrderCounter;
    // The last argument is the old level, as in QZUpdateCaptionLevel; a caption that is just
    // joining passes 0.
    QZUpdateLevelRef(&project, caption->layer.level, 0);
    // The list and timeline work runs without the caption's mutex but still under the project's
    // edit lock. `order` was copied out above for this reason.
    lock.unlock();
    captionsOf(project).add(order, caption);
    updateCaptionTimeline(project);
    return kOk;
}

// Runs `change` on the locked caption. The engine's timeline and a paused preview then follow.
template <typename Change>
int32_t changeTimes(QZCaption* handle, int32_t invalid, Change&& change) {
    return withCaptionInProject(handle, invalid, [&](Caption& caption, VirtualVideoObj* project) {
        std::unique_lock lock(caption.mutex);
        // Read under the lock and before `change`, which may overwrite it.
        const int64_t oldEnd = caption.param.nEndTime;
        caption.reach.reset();
        change(caption);
        const bool endMoved = caption.param.nEndTime != oldEnd;
        lock.unlock();
        // Moving 1000–5000 to 2000–5000 keeps the end, so only the preview is refreshed; moving it
        // to 1000–6000 updates the timeline as well. Without a project, just the caption's own
        // fields change.
        if (project && endMoved) updateCaptionTimeline(*project);
        if (project) refreshPreview(*project);
        return kOk;
    });
}

}  // namespace

QZCaption* QZCreateCaption(const CaptionParam* pParam) {
    return guarded([&]() -> QZCaption* {
        if (!pParam || pParam->nEndTime <= 0 || pParam->nStartTime < 0) return failWithNull(invalidError());
        const auto caption = std::make_shared<Caption>();
        caption->setParam(*pParam);
        // Set after setParam, so a caption made here is plain whatever type the host wrote in its
        // record.
        caption->param.nType = QZ_CAPTION_PLAIN;
        return registerCaption(caption);
    });
}

QZCaption* QZCreateCaptionFromConfigure(const char* szPath, int32_t nKind) {
    return guarded([&]() -> QZCaption* {
        if (isEmpty(szPath)) return failWithNull(invalidError());
        // A file with another extension is taken for a sticker image, and nKind then has no
        // effect.
        const bool isTemplate = fileExtension(szPath) == ".json";
        return registerCaption(isTemplate ? CreateCaptionFromTemplate(szPath, nKind) : CreateStickerFromImage(szPath));
    });
}

int32_t QZAddCaption(QZProject* hVirtualVideo, QZCaption* hCaption) {
    const auto add = [&](VirtualVideoObj& project) {
        const std::shared_ptr<Caption> caption = findRecord(hCaption);
        const int32_t result = caption ? addCaption(project, caption) : invalidAt(2447);
        // A refused add leaves the preview alone.
        if (result > 0) refreshPreview(project);
        return result;
    };
    return withProject(hVirtualVideo, add, invalidAt(2445));
}

int32_t QZDeleteCaption(QZCaption* hCaption) {
    return withCaptionInProject(hCaption, invalidAt(4306), [](Caption& caption, VirtualVideoObj* project) {
        QZLogPrint(SdkLogLevel::Debug, "%s hCaption:%p hParent:%p\n", "QZDeleteCaption", address(caption),
                   static_cast<void*>(project));
        // The reference stays valid after the release and the removal below, because
        // withCaptionInProject still holds a shared pointer. That is why layer.order can be read
        // on the way.
        releaseCaption(caption);
        if (!project) return kOk;
        captionsOf(*project).remove(caption.layer.order);
        updateCaptionTimeline(*project);
        refreshPreview(*project);
        return kOk;
    });
}

int32_t QZClearCaptions(QZProject* hVirtualVideo) {
    const auto clear = [](VirtualVideoObj& project) {
        // The whole list is released first, so the timeline and the preview are updated once
        // rather than per caption.
        releaseCaptions(project);
        updateCaptionTimeline(project);
        refreshPreview(project);
    };
    return withProject(hVirtualVideo, clear, invalidAt(4402));
}

int32_t QZCaptionBindScence(QZProject* hVirtualVideo, QZCaption* hCaption, QZScene* hScene) {
    const auto bind = [&](VirtualVideoObj& project) {
        const std::shared_ptr<Scene> scene = findScene(hScene);
        // A null hScene is usable and unbinds the caption. A handle whose scene cannot be found is
        // not usable, and neither is a scene that belongs to another project.
        const bool usable = scene ? !scene->project || scene->project == &project : !hScene;
        const int32_t result = withCaption(hCaption, invalidAt(2724), [&](Caption& caption) {
            // Through another project's handle, the caption would leave its own project's frames.
            const std::shared_ptr<VirtualVideoObj> owner = caption.project.lock();
            if (!usable || (owner && owner.get() != &project)) return invalidError();
            caption.boundScene = scene;
            // boundScene is weak and this raw pointer may outlive the scene, so it can be compared
            // but must not be dereferenced.
            caption.boundSceneId = scene.get();
            return kOk;
        });
        if (result < 0 || !scene) return result;
        scene->captionsBound = true;
        // An empty scene has no media whose filters need updating; otherwise the last media's
        // filters are updated.
        return scene->media.empty() ? kOk : updateFilters(*scene->media.back());
    };
    return withProject(hVirtualVideo, bind, invalidAt(2722));
}

int32_t QZUpdateCaptionLevel(QZCaption* hCaption, int32_t nLevel) {
    return withCaption(hCaption, invalidAt(2787), [&](Caption& caption) {
        const std::shared_ptr<VirtualVideoObj> project = caption.project.lock();
        const int32_t oldLevel = std::exchange(caption.layer.level, nLevel);
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hCaption:%p nType:%d nLevel:%d nLevelOld:%d\n", "QZUpdateCaptionLevel",
                   static_cast<void*>(project.get()), address(caption), caption.param.nType, nLevel, oldLevel);
        // An unchanged level returns early, so its references are not counted again. For a caption
        // outside a project the pointer passed here is null.
        return oldLevel == nLevel ? kOk : QZUpdateLevelRef(project.get(), nLevel, oldLevel);
    });
}

int32_t QZUpateCaptionLevel(QZCaption* hCaption, int32_t nLevel) {
    return QZUpdateCaptionLevel(hCaption, nLevel);
}

int32_t QZUpdateCaptionTimeline(QZCaption* hCaption, int64_t nStart, int64_t nEnd) {
    return changeTimes(hCaption, invalidAt(3023), [&](Caption& caption) {
        caption.param.nStartTime = nStart;
        caption.param.nEndTime = nEnd;
    });
}

int32_t QZUpdateCaptionParam(QZCaption* hCaption, const CaptionParam* pParam) {
    // A null hCaption is let through on purpose: changeTimes then reports site 3142, and the
    // lambda that dereferences pParam does not run.
    if (hCaption && !pParam) return invalidError();
    return changeTimes(hCaption, invalidAt(3142), [&](Caption& caption) { caption.setParam(*pParam); });
}
