#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "text/atlas/text_atlas.h"
#include "text/glyph/glyph_sub_run.h"

namespace tervyn::skgpu {

// A renderer's two glyph atlases, one for distance fields and one for colour, and the table of what they hold.
// GL thread only.
class AtlasManager {
public:
    // Page sizes follow GL's limit, up to 2048.
    explicit AtlasManager(int maxTextureSize) : maxTextureSize_(maxTextureSize) {}

    // The atlas of a format, made on first use; null when GL's textures are too small for one.
    TextAtlas* CreateTextAtlas(MaskFormat format);
    // Makes sure that the sub-run's image is in its atlas, which must exist, and keeps it there for the draw being
    // prepared. On success `subRun.glyph` tells where it is.
    AtlasResult updateGlyphAtlas(GlyphSubRun& subRun, GrDeferredUploadTarget& target);

    void compact(DrawToken startTokenForNextFlush);
    // Drops both atlases and forgets all glyphs.
    void clear();

    // How many images have been made so far.
    uint64_t rasterizedGlyphs() const { return rasterizedGlyphs_; }

private:
    std::optional<TextAtlas>& slotOf(MaskFormat format) { return atlases_[format == MaskFormat::Color ? 1 : 0]; }
    Glyph& findOrCreateGlyph(const GlyphSubRun& subRun) { return glyphs_[subRun.key]; }
    AtlasResult CreateGlyph(const GlyphSubRun& subRun, GrDeferredUploadTarget& target, Glyph& glyph);

    int maxTextureSize_;
    std::array<std::optional<TextAtlas>, 2> atlases_;
    std::unordered_map<std::string, Glyph> glyphs_;
    uint64_t rasterizedGlyphs_ = 0;
};

}  // namespace tervyn::skgpu
