/*
 * Keeps images in a growing list of texture pages, each cut into equal plots. A new image goes
 * into the first page with room, then into a new page, and at the page limit into a plot that is
 * emptied for it. Draw tokens decide whether a plot can be reused at once, only behind the waiting
 * draws, or not yet. Texels reach the textures later, through closures given to the upload target,
 * while compact ages the plots after each flush and tries to empty the last page.
 */
#include "text/atlas/text_atlas.h"

#include <algorithm>
#include <ranges>

namespace tervyn::skgpu {
namespace {

// Flushes after which an unused plot counts as free, and after which an unused atlas starts to age at all.
constexpr int kPlotIdleFlushes = 32;
constexpr int kAtlasIdleFlushes = 128;

bool isIdle(const Plot& plot) {
    return plot.flushesSinceLastUse > kPlotIdleFlushes;
}

AutoPtr<Texture2D> createPageTexture(const AtlasLayout& layout) {
    const bool holdsDistances = layout.bytesPerPixel == Raster::kAlphaChannels;
    auto texture = makeRef<Texture2D>(layout.pageWidth, layout.pageHeight, holdsDistances ? GL_RED : GL_RGBA);
    const Raster blank(layout.pageWidth, layout.pageHeight, layout.bytesPerPixel);
    if (!texture->UploadTexturePixels(blank.pixels.data(), blank.pixels.size())) {
        return nullptr;
    }
    // Inside the page this samples like clamping. But Mesa's software renderer filters a clamped texture in 8 bits,
    // which frays the edges of large text, and a mirrored one in floats.
    if (holdsDistances) {
        texture->setTextureParameter(GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    }
    return texture;
}

}  // namespace

AtlasResult TextAtlas::addToAtlas(GrDeferredUploadTarget& target, const Raster& image, AtlasLocator& locator) {
    if (image.pixels.empty() || image.width > layout_.plotWidth || image.height > layout_.plotHeight) {
        return AtlasResult::Error;
    }
    for (Page& page : pages_) {
        if (uploadToPage(target, page, image, locator)) {
            return AtlasResult::Succeeded;
        }
    }
    if (pages_.size() == layout_.maxPages) {
        return replacePlot(target, image, locator);
    }
    return activatePage() && uploadToPage(target, pages_.back(), image, locator) ? AtlasResult::Succeeded
                                                                                 : AtlasResult::Error;
}

// An evicted or replaced plot has a new id, so an old locator fails the last test even though its
// page and index still exist. The bounds are tested first because compact may have dropped the
// page.
bool TextAtlas::holds(const PlotLocator& locator) const {
    return locator.page < pages_.size() && locator.plot < pages_[locator.page].byIndex.size() &&
           (*pages_[locator.page].byIndex[locator.plot])->locator().id == locator.id;
}

// Indexes without a check, so the locator must be one that `holds` accepts.
void TextAtlas::markUsed(const PlotLocator& locator, DrawToken draw) {
    Plot& plot = **pages_[locator.page].byIndex[locator.plot];
    plot.lastUseToken = draw;
    makeMRU(plot);
}

bool TextAtlas::activatePage() {
    Page page{createPageTexture(layout_)};
    if (!page.texture) {
        return false;
    }
    // Runs backwards because each plot is pushed to the front: the plot at (0, 0) is made last and
    // filled first. On a page of 2 by 2 plots it has index 3.
    for (int row = layout_.pageHeight / layout_.plotHeight - 1; row >= 0; --row) {
        for (int column = layout_.pageWidth / layout_.plotWidth - 1; column >= 0; --column) {
            const TexelRect area{column * layout_.plotWidth, row * layout_.plotHeight, layout_.plotWidth,
                                 layout_.plotHeight};
            page.byRecency.push_front(
                std::make_shared<Plot>(pages_.size(), page.byIndex.size(), area, layout_.bytesPerPixel));
            page.byIndex.push_back(page.byRecency.begin());
        }
    }
    // Moving a std::list keeps its iterators valid, so `byIndex` still points at the right plots.
    pages_.push_back(std::move(page));
    return true;
}

void TextAtlas::makeMRU(const Plot& plot) {
    Page& page = pages_[plot.locator().page];
    // Splicing relinks the node without copying it, so the iterator in `byIndex` stays good.
    page.byRecency.splice(page.byRecency.begin(), page.byRecency, page.byIndex[plot.locator().plot]);
}

// The reset gives the plot a new id and sets its tokens to 0. Its idle count is put back, so that
// a plot drainLastPage found idle still counts as idle afterwards.
void TextAtlas::evict(Plot& plot) {
    generation_ = nextGeneration();
    const int age = plot.flushesSinceLastUse;
    plot.resetRects();
    plot.flushesSinceLastUse = age;
}

// The closure shares ownership of the plot, which keeps the old texels alive when replacePlot puts
// a successor in its place. It reads the dirty area only when it runs, so images added in the
// meantime go up with it.
DeferredUpload TextAtlas::uploadOf(const Plot& plot) const {
    const Page& page = pages_[plot.locator().page];
    return [texture = page.texture, source = *page.byIndex[plot.locator().plot]] {
        if (const std::optional<Plot::Upload> upload = source->prepareForUpload()) {
            const TexelRect& area = upload->area;
            texture->updateSubData(upload->pixels, area.x, area.y, area.width, area.height,
                                   static_cast<int>(upload->rowBytes));
        }
    };
}

bool TextAtlas::uploadToPage(GrDeferredUploadTarget& target, Page& page, const Raster& image, AtlasLocator& locator) {
    for (const std::shared_ptr<Plot>& plot : page.byRecency) {
        if (const std::optional<AtlasLocator> place = plot->addSubImage(image)) {
            // An upload that is still waiting takes the new texels along.
            if (plot->lastUploadToken < target.tokenTracker().nextFlushToken()) {
                plot->lastUploadToken = target.addAsapUpload(uploadOf(*plot));
            }
            locator = *place;
            makeMRU(*plot);
            return true;
        }
    }
    return false;
}

// Called once no page has room and none may be added. The first loop looks for a plot that no
// waiting draw needs, the second for one that at least the draw being prepared does not use.
AtlasResult TextAtlas::replacePlot(GrDeferredUploadTarget& target, const Raster& image, AtlasLocator& locator) {
    const TokenTracker& tokens = target.tokenTracker();
    for (Page& page : pages_) {
        // The plot's last draw has run, so its texels may be overwritten before the waiting draws.
        // With draws 1 to 5 run, nextFlushToken is 6 and a plot last used by draw 5 qualifies.
        if (Plot& oldest = *page.byRecency.back(); oldest.lastUseToken < tokens.nextFlushToken()) {
            evict(oldest);
            return uploadToPage(target, page, image, locator) ? AtlasResult::Succeeded : AtlasResult::Error;
        }
    }
    for (Page& page : pages_ | std::views::reverse) {
        if (std::shared_ptr<Plot>& oldest = page.byRecency.back(); oldest->lastUseToken != tokens.nextDrawToken()) {
            // Draws that are waiting need the old texels, so the new ones go up only after them.
            generation_ = nextGeneration();
            oldest = std::make_shared<Plot>(oldest->successor());
            // Must come before uploadToPage: the token set here shows that an upload is already
            // waiting. Otherwise uploadToPage would add one that runs ahead of the draws that need
            // the old texels.
            oldest->lastUploadToken = target.addInlineUpload(uploadOf(*oldest));
            return uploadToPage(target, page, image, locator) ? AtlasResult::Succeeded : AtlasResult::Error;
        }
    }
    return AtlasResult::TryAgain;
}

void TextAtlas::compact(DrawToken startTokenForNextFlush) {
    if (!pages_.empty() && agePlots(startTokenForNextFlush)) {
        drainLastPage();
    }
    // Also set while the atlas rests, so that the next call counts only uses since this flush.
    previousFlushToken_ = startTokenForNextFlush;
}

// False while the whole atlas is resting: text that blinks on and off should keep its glyphs.
bool TextAtlas::agePlots(DrawToken startTokenForNextFlush) {
    // The lower bound of 1 keeps plots that were never used, whose token is 0, from counting as
    // used while `previousFlushToken_` is still 0.
    const auto wasUsed = [&](const std::shared_ptr<Plot>& plot) {
        return plot->lastUseToken >= std::max<DrawToken>(previousFlushToken_, 1) &&
               plot->lastUseToken <= startTokenForNextFlush;
    };
    if (std::ranges::any_of(pages_, [&](const Page& page) { return std::ranges::any_of(page.byRecency, wasUsed); })) {
        flushesSinceLastUse_ = 0;
    } else if (++flushesSinceLastUse_ <= kAtlasIdleFlushes) {
        return false;
    }
    for (const Page& page : pages_) {
        for (const std::shared_ptr<Plot>& plot : page.byRecency) {
            // The count stops at 33, one above the limit, which is enough for isIdle and cannot
            // overflow.
            plot->flushesSinceLastUse = wasUsed(plot) ? 0 : std::min(plot->flushesSinceLastUse, kPlotIdleFlushes) + 1;
        }
    }
    return true;
}

// Pairs each plot in use on the last page with an idle one on an earlier page and evicts both, so
// that the glyphs find room there when they are added again.
void TextAtlas::drainLastPage() {
    std::vector<Plot*> available;
    for (const Page& page : pages_ | std::views::take(pages_.size() - 1)) {
        for (const std::shared_ptr<Plot>& plot : page.byRecency) {
            if (isIdle(*plot)) {
                available.push_back(plot.get());
            }
        }
    }
    std::vector<Plot*> inUse;
    for (const std::shared_ptr<Plot>& plot : pages_.back().byRecency) {
        if (!isIdle(*plot)) {
            // A plot evicted earlier and unused since has token 0. Skipping it avoids a new
            // generation at every flush.
            inUse.push_back(plot.get());
        } else if (plot->lastUseToken != 0) {
            evict(*plot);
        }
    }
    // Evicted glyphs come back into the first page with room, which moves them out of the last one.
    size_t moved = 0;
    // Of 16 plots, at most 4 may be in use; above that nothing is moved and the page stays.
    if (inUse.size() <= pages_.back().byIndex.size() / 4) {
        for (; moved < inUse.size() && !available.empty(); ++moved, available.pop_back()) {
            evict(*inUse[moved]);
            evict(*available.back());
        }
    }
    // Also true when nothing was in use, as both are 0 then. If the idle plots ran out first, the
    // page stays for a later flush.
    if (moved == inUse.size()) {
        pages_.pop_back();
        generation_ = nextGeneration();
        flushesSinceLastUse_ = 0;
    }
}

}  // namespace tervyn::skgpu
