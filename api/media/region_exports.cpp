/*
 * Adds, changes and deletes three kinds of regions on a media: mosaics, logo removals and zooms.
 * The handle that the host gets is the address of the region inside a std::list, whose elements do
 * not move when others are added or removed, so it holds until that region is deleted or its list
 * cleared. The templates take a pointer to the list member, and the exports mostly add the
 * argument checks. Changes and deletions go through changeFilters, while adding calls
 * updateFilters itself to be able to take the region back.
 */
#include <algorithm>

#include "api/media/media_edit.h"
#include "core/numeric.h"
#include "tervyn/media_regions.h"

using namespace tervyn;

namespace {

constexpr int64_t kDefaultZoomDuration = 2 * QZ_SECOND;

// Names a list without a media, since the media is known only once the handle has been resolved
// inside the lambda.
template <typename Region>
using RegionList = std::list<Region> Regions::*;

template <typename Handle, typename Region>
Handle* addRegion(Media& media, RegionList<Region> list, const Region& region) {
    Region& added = (media.regions.*list).emplace_back(region);
    // The region has to be listed before this call, because the update receives only the media.
    // Removing it again on failure relies on it still being the last element.
    const int32_t result = updateFilters(media);
    if (result > 0) return reinterpret_cast<Handle*>(&added);
    // The host gets no handle with which to delete it.
    (media.regions.*list).pop_back();
    return failWithNull(result);
}

template <typename Region, typename Change>
int32_t changeRegion(QZMedia* hMedia, RegionList<Region> list, const void* handle, Change change) {
    return changeFilters(hMedia, [&](Media& media) {
        auto& regions = media.regions.*list;
        // The handle is compared by address and not dereferenced, so null, or a live region of
        // another media or another list, matches nothing and yields invalidError.
        const auto region = std::ranges::find_if(regions, [&](const Region& listed) { return &listed == handle; });
        if (region == regions.end()) return invalidError();
        change(*region);
        return kOk;
    });
}

template <typename Region>
int32_t setRegionTime(QZMedia* hMedia, RegionList<Region> list, const void* handle, int64_t start, int64_t end) {
    return changeRegion(hMedia, list, handle, [&](Region& region) {
        region.start = boundedTime(start);
        region.end = boundedTime(end);
    });
}

template <typename Region>
int32_t setRegionRect(QZMedia* hMedia, RegionList<Region> list, const void* handle, const QZRect* rect) {
    // The rectangle is checked before the lambda dereferences it, so a refused one leaves the
    // region and the filters as they were.
    if (!isRect(rect)) return invalidError();
    return changeRegion(hMedia, list, handle, [&](Region& region) { region.rect = *rect; });
}

template <typename Region>
int32_t deleteRegion(QZMedia* hMedia, RegionList<Region> list, const void* handle) {
    return changeFilters(hMedia, [&](Media& media) {
        // remove_if returns how many elements went. Addresses are unique, so that is 1 for a
        // listed region and 0 for an unknown handle.
        return (media.regions.*list).remove_if([&](const Region& listed) { return &listed == handle; })
                   ? kOk
                   : invalidError();
    });
}

ZoomRegion zoomRegion(int64_t time, int64_t duration, const QZRect& rect) {
    // Only a duration of exactly 0 selects the default of two seconds; other values are bounded.
    // Adding and updating share this, so an update with 0 brings the default back.
    return {boundedTime(time), duration == 0 ? kDefaultZoomDuration : boundedTime(duration), rect};
}

}  // namespace

QZMosaic* QZMediaAddMosaic(QZMedia* hMedia, const QZRect* pRect) {
    if (!isRect(pRect)) return failWithNull(invalidError());
    // Only the rectangle is given; the times keep the defaults of the region type until
    // QZMediaUpdateMosaicTime sets them.
    return withMedia(hMedia,
                     [&](Media& media) { return addRegion<QZMosaic>(media, &Regions::mosaics, {.rect = *pRect}); });
}

int32_t QZMediaUpdateMosaicTime(QZMedia* hMedia, QZMosaic* hMosaic, int64_t nStart, int64_t nEnd) {
    return setRegionTime(hMedia, &Regions::mosaics, hMosaic, nStart, nEnd);
}

int32_t QZMediaUpdateMosaic(QZMedia* hMedia, QZMosaic* hMosaic, const QZRect* pRect) {
    return setRegionRect(hMedia, &Regions::mosaics, hMosaic, pRect);
}

int32_t QZMediaDeleteMosaic(QZMedia* hMedia, QZMosaic* hMosaic) {
    return deleteRegion(hMedia, &Regions::mosaics, hMosaic);
}

int32_t QZMediaClearMosaic(QZMedia* hMedia) {
    // Ends all mosaic handles of this media at once, so the host must not use them afterwards.
    return changeFilters(hMedia, [](Media& media) { media.regions.mosaics.clear(); });
}

QZDeLogo* QZMediaAddDeLogo(QZMedia* hMedia, const QZRect* pRect) {
    if (!isRect(pRect)) return failWithNull(invalidError());
    return withMedia(hMedia,
                     [&](Media& media) { return addRegion<QZDeLogo>(media, &Regions::deLogos, {.rect = *pRect}); });
}

int32_t QZMediaUpdateDeLogoTime(QZMedia* hMedia, QZDeLogo* hDeLogo, int64_t nStart, int64_t nEnd) {
    return setRegionTime(hMedia, &Regions::deLogos, hDeLogo, nStart, nEnd);
}

int32_t QZMediaUpdateDeLogo(QZMedia* hMedia, QZDeLogo* hDeLogo, const QZRect* pRect) {
    return setRegionRect(hMedia, &Regions::deLogos, hDeLogo, pRect);
}

int32_t QZMediaDeleteDeLogo(QZMedia* hMedia, QZDeLogo* hDeLogo) {
    return deleteRegion(hMedia, &Regions::deLogos, hDeLogo);
}

int32_t QZMediaClearDeLogo(QZMedia* hMedia) {
    return changeFilters(hMedia, [](Media& media) { media.regions.deLogos.clear(); });
}

QZZoom* QZMediaAddZoom(QZMedia* hMedia, int64_t nTime, int64_t nDuration, const QZRect* pRect) {
    if (!isRect(pRect)) return failWithNull(invalidError());
    return withMedia(hMedia, [&](Media& media) {
        return addRegion<QZZoom>(media, &Regions::zooms, zoomRegion(nTime, nDuration, *pRect));
    });
}

int32_t QZMediaUpdateZoom(QZMedia* hMedia, QZZoom* hZoom, const QZRect* pRect, int64_t nTime, int64_t nDuration) {
    if (!isRect(pRect)) return invalidError();
    // Replaces time, duration and rectangle together, but assigns into the existing element, so
    // the host's handle stays good.
    return changeRegion(hMedia, &Regions::zooms, hZoom,
                        [&](ZoomRegion& zoom) { zoom = zoomRegion(nTime, nDuration, *pRect); });
}

int32_t QZMediaDeleteZoom(QZMedia* hMedia, QZZoom* hZoom) {
    return deleteRegion(hMedia, &Regions::zooms, hZoom);
}

int32_t QZMediaClearZoom(QZMedia* hMedia) {
    // As with the other lists, the filters are updated even if there was nothing to clear.
    return changeFilters(hMedia, [](Media& media) { media.regions.zooms.clear(); });
}
