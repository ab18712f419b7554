/*
 * Brings a changed media to the engine when a preview shows it, and otherwise leaves the change in
 * the record and reports success for a placement. Filters and placement have separate paths, and
 * both must run under the edit lock because they read the project's state.
 */
#include "api/media/media_edit.h"

#include "api/build/build.h"
#include "effects/media_filters.h"

namespace tervyn {
namespace {

int32_t placeAgain(Media& media, VirtualVideoObj* preview) {
    // Marked before the preview is considered, so the change stays on record when there is nothing
    // to place.
    media.markPlacementChanged();
    return preview ? placeMedia(*preview, *media.scene, media) : kOk;
}

}  // namespace

VirtualVideoObj* previewOf(const Media& media) {
    VirtualVideoObj* project = projectOf(media);
    return project && project->previewBuilt && media.isBuilt() ? project : nullptr;
}

VirtualVideoObj* openPreviewOf(const Media& media) {
    VirtualVideoObj* project = projectOf(media);
    return project && project->isPreviewing() && media.isBuilt() ? project : nullptr;
}

int32_t updateFilters(Media& media) {
    const int32_t result = nkQZMediaBuildFilter(&media);
    // A list that could not be built is never applied. Without a preview the apply step still
    // runs, with a null project.
    return result < 0 ? result : nkQZMediaApplyFilter(previewOf(media), &media);
}

int32_t updatePlacement(Media& media) {
    return placeAgain(media, previewOf(media));
}

int32_t updatePlacementInOpenPreview(Media& media) {
    return placeAgain(media, openPreviewOf(media));
}

}  // namespace tervyn
