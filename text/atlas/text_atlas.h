#pragma once

#include <list>
#include <memory>
#include <vector>

#include "render/gl/texture_2d.h"
#include "text/atlas/plot.h"

namespace tervyn::skgpu {

enum class AtlasResult {
    Error,
    Succeeded,
    TryAgain,  // Every plot is needed by the draw being prepared: close that draw first.
};

struct AtlasLayout {
    int pageWidth = 0;
    int pageHeight = 0;
    int plotWidth = 0;
    int plotHeight = 0;
    int bytesPerPixel = 1;
    size_t maxPages = 10;
};

// Images of one pixel format in textures that are added and dropped as needed. GL thread only.
class TextAtlas {
public:
    explicit TextAtlas(const AtlasLayout& layout) : layout_(layout) {}

    const AtlasLayout& layout() const { return layout_; }
    // Changes with every eviction; until then all locators stay valid.
    uint64_t generation() const { return generation_; }
    size_t activePages() const { return pages_.size(); }
    const AutoPtr<Texture2D>& pageTexture(size_t page) const { return pages_[page].texture; }

    // Finds room, evicting the plot unused for longest if it must, and schedules the upload with `target`.
    AtlasResult addToAtlas(GrDeferredUploadTarget& target, const Raster& image, AtlasLocator& locator);
    bool holds(const PlotLocator& locator) const;
    // Keeps a plot that the atlas holds from being evicted before that draw has run.
    void markUsed(const PlotLocator& locator, DrawToken draw);
    // Called after each flush. Drains the last page when it is barely used, and drops it once it is unused.
    void compact(DrawToken startTokenForNextFlush);

private:
    using PlotList = std::list<std::shared_ptr<Plot>>;

    struct Page {
        AutoPtr<Texture2D> texture;
        PlotList byRecency;  // Most recently used first.
        std::vector<PlotList::iterator> byIndex;
    };

    bool activatePage();
    void makeMRU(const Plot& plot);
    void evict(Plot& plot);
    DeferredUpload uploadOf(const Plot& plot) const;
    bool uploadToPage(GrDeferredUploadTarget& target, Page& page, const Raster& image, AtlasLocator& locator);
    AtlasResult replacePlot(GrDeferredUploadTarget& target, const Raster& image, AtlasLocator& locator);
    bool agePlots(DrawToken startTokenForNextFlush);
    void drainLastPage();

    AtlasLayout layout_;
    uint64_t generation_ = nextGeneration();
    std::vector<Page> pages_;
    DrawToken previousFlushToken_ = 0;
    int flushesSinceLastUse_ = 0;
};

}  // namespace tervyn::skgpu
