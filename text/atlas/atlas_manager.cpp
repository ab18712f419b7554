/*
 * Keeps an atlas for each mask format in use and puts glyph images into it on demand.
 * CreateTextAtlas must have returned an atlas for a format before updateGlyphAtlas runs for it,
 * and again after clear. updateGlyphAtlas leaves a copy of the glyph in the sub-run, along with
 * the atlas generation that tells later calls whether the copy still holds.
 */
#include "text/atlas/atlas_manager.h"

#include <algorithm>

#include "core/log.h"
#include "text/glyph/glyph_image.h"
#include "text/paragraph/rect_math.h"

namespace tervyn::skgpu {
namespace {

constexpr int kLargestPageSide = 2048;
constexpr int kColorPageHeight = 1024;
constexpr int kSmallPlotSide = 256;
constexpr int kLargePlotSide = 512;

AtlasLayout layoutFor(MaskFormat format, int maxTextureSize) {
    const int side = std::min(maxTextureSize, kLargestPageSide);
    if (format == MaskFormat::Color) {
        return {side, std::min(side, kColorPageHeight), kSmallPlotSide, kSmallPlotSide, Raster::kColorChannels};
    }
    // A limit of 4096 gives 2048 x 2048 pages with plots of 512. A limit of 1024 gives 1024 x 1024
    // pages, where plots of 256 still make 16 to a page.
    const int plotSide = side == kLargestPageSide ? kLargePlotSide : kSmallPlotSide;
    return {side, side, plotSide, plotSide, Raster::kAlphaChannels};
}

}  // namespace

TextAtlas* AtlasManager::CreateTextAtlas(MaskFormat format) {
    std::optional<TextAtlas>& atlas = slotOf(format);
    if (!atlas && maxTextureSize_ >= kSmallPlotSide) {
        atlas.emplace(layoutFor(format, maxTextureSize_));
    }
    return atlas ? &*atlas : nullptr;
}

AtlasResult AtlasManager::updateGlyphAtlas(GlyphSubRun& subRun, GrDeferredUploadTarget& target) {
    TextAtlas& atlas = *slotOf(subRun.maskFormat);
    if (subRun.atlasGeneration != atlas.generation()) {
        Glyph& glyph = findOrCreateGlyph(subRun);
        if (!atlas.holds(glyph.locator.plot)) {
            // On failure the sub-run keeps its old generation, so the next call tries again.
            if (const AtlasResult result = CreateGlyph(subRun, target, glyph); result != AtlasResult::Succeeded) {
                return result;
            }
        }
        subRun.glyph = glyph;
        // Read after CreateGlyph, so that a change of generation caused by adding this glyph is
        // already counted.
        subRun.atlasGeneration = atlas.generation();
    }
    atlas.markUsed(subRun.glyph.locator.plot, target.tokenTracker().nextDrawToken());
    return AtlasResult::Succeeded;
}

AtlasResult AtlasManager::CreateGlyph(const GlyphSubRun& subRun, GrDeferredUploadTarget& target, Glyph& glyph) {
    if (subRun.glyphBounds.isEmpty()) {
        QZLogWrite(SdkLogLevel::Error, "Glyph creation area invalid.\n");
        return AtlasResult::Error;
    }
    TextAtlas& atlas = *slotOf(subRun.maskFormat);
    const GlyphImage image = rasterizeGlyph(subRun, std::min(atlas.layout().plotWidth, atlas.layout().plotHeight));
    ++rasterizedGlyphs_;
    const AtlasResult result = atlas.addToAtlas(target, image.bitmap, glyph.locator);
    if (result == AtlasResult::Succeeded) {
        glyph.padding = image.padding;
        // The locator now holds the image's corner in the page: content that starts at (2, 2) in
        // an image placed at (256, 0) starts at (258, 2) in the page.
        glyph.textureRect =
            moved(image.content, {static_cast<float>(glyph.locator.x), static_cast<float>(glyph.locator.y)});
    }
    return result;
}

void AtlasManager::compact(DrawToken startTokenForNextFlush) {
    for (std::optional<TextAtlas>& atlas : atlases_) {
        if (atlas) {
            atlas->compact(startTokenForNextFlush);
        }
    }
}

void AtlasManager::clear() {
    for (std::optional<TextAtlas>& atlas : atlases_) {
        atlas.reset();
    }
    // The glyphs hold locators into the atlases just destroyed, so they have to go too.
    glyphs_.clear();
}

}  // namespace tervyn::skgpu
