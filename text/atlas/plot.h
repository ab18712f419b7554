#pragma once

#include <optional>

#include "text/atlas/atlas_locator.h"
#include "text/atlas/deferred_upload.h"
#include "text/atlas/rectanizer_skyline.h"
#include "text/font/raster.h"

namespace tervyn::skgpu {

// A number that no atlas generation or plot of the process has had before; never 0.
uint64_t nextGeneration();

struct TexelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One cell of an atlas page with a copy of its texels: the unit of uploading and of eviction.
class Plot {
public:
    // Texels to be written to the page. They stay valid until the plot next changes.
    struct Upload {
        const uint8_t* pixels = nullptr;
        size_t rowBytes = 0;
        TexelRect area;
    };

    Plot(size_t page, size_t index, const TexelRect& area, int bytesPerPixel);

    const PlotLocator& locator() const { return locator_; }
    // An empty plot in the same place, for when waiting uploads still need this one's texels.
    Plot successor() const;

    // Nothing when there is no room. Colour images turn from BGRA into RGBA.
    std::optional<AtlasLocator> addSubImage(const Raster& image);
    // Forgets all images, which invalidates their locators.
    void resetRects();
    // What was added since the last call, if anything.
    std::optional<Upload> prepareForUpload();

    DrawToken lastUploadToken = 0;
    DrawToken lastUseToken = 0;
    int flushesSinceLastUse = 0;

private:
    void markDirty(const TexelRect& rect);

    PlotLocator locator_;
    TexelRect area_;
    int bytesPerPixel_;
    RectanizerSkyline rectanizer_;
    Raster pixels_;
    std::optional<TexelRect> dirty_;
};

}  // namespace tervyn::skgpu
