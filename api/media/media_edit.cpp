#include "api/media/media_edit.h"

#include "api/build/build.h"
#include "effects/media_filters.h"

namespace tervyn {

VirtualVideoObj* previewOf(const Media& media) {
    VirtualVideoObj* project = projectOf(media);
    return project && project->previewBuilt && media.isBuilt() ? project : nullptr;
}

int32_t updateFilters(Media& media) {
    const int32_t result = nkQZMediaBuildFilter(&media);
    return result < 0 ? result : nkQZMediaApplyFilter(previewOf(media), &media);
}

int32_t updatePlacement(Media& media) {
    media.markPlacementChanged();
    VirtualVideoObj* project = previewOf(media);
    return project ? placeMedia(*project, *media.scene, media) : kOk;
}

}  // namespace tervyn
