/*
 * Creates free-standing media from files and removes media from their scenes, undoing the engine
 * side before the scene lets go.
 */
#include "api/media/media_list.h"

#include "api/audio/audio_build.h"
#include "api/build/build.h"
#include "api/guard.h"
#include "api/media/media_info.h"
#include "core/log.h"

namespace tervyn {

std::shared_ptr<Media> createFileMedia(const char* path) {
    if (isEmpty(path) || !fits(path, kPathSize)) return failWithNull(engineRefusal(path));
    const auto source = describeSource(path);
    if (!source) return failWithNull(invalidError());

    auto media = newMedia(source->kind, path);
    adoptSource(*media, *source);
    QZLogPrint(SdkLogLevel::Debug, "QZSceneCreateMedia nMediaType:%d size:%dx%d aspect:%.1f\n",
               static_cast<int>(media->kind), media->width, media->height, media->aspectRatio);
    return media;
}

// The media must belong to a scene. A failure in either engine step returns early and leaves it
// listed there.
int32_t deleteMedia(Media& media) {
    Scene& scene = *media.scene;
    if (const int32_t result = scene.project ? unbuildMedia(*scene.project, scene, media) : kOk; result < 0) {
        return result;
    }
    if (const int32_t result = media.audio ? deleteAudioMedia(*media.audio) : kOk; result < 0) return result;
    releaseMedia(media);
    // This may drop the last reference, so the media must not be touched afterwards.
    std::erase_if(scene.media, [gone = &media](const auto& listed) { return listed.get() == gone; });
    return kOk;
}

}  // namespace tervyn
