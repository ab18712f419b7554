#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/atlas/atlas_locator.h"
#include "text/paragraph/shaper.h"

namespace tervyn {

enum class MaskFormat : uint8_t { Color = 3, SignedDistance = 5 };

// One of the four sizes that glyph images are made at; every text size of a tier shares its images.
struct DistanceFieldFont {
    float size = 0;
    float strikeToSourceScale = 0;  // Label pixels for each pixel of the image.
};

// The tier for text of `fontSize` that is drawn `drawScale` times as large.
DistanceFieldFont ChooseDistanceFieldFont(float fontSize, float drawScale);

// Where a glyph image lies in its atlas.
struct Glyph {
    skgpu::AtlasLocator locator;
    Rect textureRect;   // The texels of the page that belong on the sub-run's draw bounds.
    float padding = 0;  // Texels on each side of them that lie outside the glyph bounds.
};

// The glyphs of one cluster as a single image: what to rasterise, and where it is drawn.
// "Strike" units are pixels at the tier's size, from the cluster's origin.
struct GlyphSubRun {
    MaskFormat maskFormat = MaskFormat::SignedDistance;
    TypefaceRef typeface;
    std::vector<PositionedGlyph> glyphs;
    DistanceFieldFont font;
    Rect glyphBounds;   // Whole strike pixels.
    float padding = 0;  // Strike pixels around the glyph bounds that outlines and shadows can reach.
    Rect drawBounds;    // Padded, in the paragraph's pixels.
    std::string key;    // Equal for sub-runs with the same image.

    // The image's place, good while the atlas is still at `atlasGeneration`.
    Glyph glyph;
    uint64_t atlasGeneration = 0;

    // The glyphs' outlines in strike pixels from the corner of the glyph bounds.
    Path outline() const;
    // How steep the distance field is: it falls from the edge's 0.5 to 0 across the padding. 0 for a picture.
    float distancePerTexel() const { return padding > 0 ? 0.5f / std::ceil(padding) : 0; }
};

// Whole strike pixels around the cluster's ink. A strict pass gives nothing when a glyph is a colour picture.
std::optional<Rect> GlyphRunBounds(const ShapedCluster& cluster, float strikeSize, bool strict);

// The sub-run of a cluster whose baseline starts at `origin`; nothing when it has no ink or no size.
std::optional<GlyphSubRun> MakeGlyphSubRun(const ShapedCluster& cluster, float fontSize, Vec2 origin, float drawScale);

}  // namespace tervyn
