// The ways in which a changed media reaches the engine.
#pragma once

#include "api/guard.h"

namespace tervyn {

// The project whose preview shows the media and takes its changes at once, or null.
VirtualVideoObj* previewOf(const Media& media);

// The same, but also after an export has ended the building of most changes at once.
VirtualVideoObj* openPreviewOf(const Media& media);

// Rebuilds the media's filter list and, if the media is built into a preview, hands it to the engine.
int32_t updateFilters(Media& media);

// Marks the placement as changed and, if the media is built into a preview, places it again.
int32_t updatePlacement(Media& media);

// The same in every preview that is open.
int32_t updatePlacementInOpenPreview(Media& media);

// Runs `change` on the media, then `update`, unless `change` returned a failure.
template <typename Change>
int32_t changeMedia(QZMedia* handle, Change& change, int32_t (*update)(Media&), int32_t invalid) {
    const auto body = [&](Media& media) {
        const int32_t result = guard_detail::resultOf(change, media);
        return result < 0 ? result : update(media);
    };
    return withMedia(handle, body, invalid);
}

template <typename Change>
int32_t changeFilters(QZMedia* handle, Change&& change,
                      int32_t invalid = invalidError(std::source_location::current())) {
    return changeMedia(handle, change, updateFilters, invalid);
}

template <typename Change>
int32_t changePlacement(QZMedia* handle, Change&& change,
                        int32_t invalid = invalidError(std::source_location::current())) {
    return changeMedia(handle, change, updatePlacement, invalid);
}

}  // namespace tervyn
