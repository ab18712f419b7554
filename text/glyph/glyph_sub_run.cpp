/*
 * Prepares a shaped cluster for drawing as one image. `MakeGlyphSubRun` first picks the size the
 * image is made at, then measures the ink at that size, and finally scales the bounds back to the
 * text's size and moves them to the origin. A cluster becomes a distance field if its visible
 * glyphs are all outlines, and a colour picture otherwise. The key is built last because it reads
 * the typeface, size and glyphs stored before it.
 */
#include "text/glyph/glyph_sub_run.h"

#include <algorithm>
#include <cmath>

#include "render/base/float_compare.h"
#include "text/paragraph/rect_math.h"

namespace tervyn {
namespace {

struct Tier {
    float largestText;
    float size;
};

// Text up to the first number uses the second as its image size: 20 is made at 32 and shown at a
// scale of 0.625. Anything above 72 uses the largest size.
constexpr std::array<Tier, 3> kSmallTiers{{{16, 16}, {32, 32}, {72, 72}}};
constexpr float kLargestTierSize = 162;
constexpr float kPaddingPerSize = 0.2f;
// A clear rim keeps filtering from mixing a colour picture with its neighbours in the atlas.
constexpr float kColorRim = 1;

// Suits plain types without padding bytes, whose contents could make equal values give different
// keys.
template <typename Plain>
void appendBytes(std::string& key, const Plain& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Holds what the image depends on and leaves out where it is drawn and at what text size. The same
// glyphs at 20 and 30 both use size 32, so they get the same key.
std::string imageKey(const GlyphSubRun& subRun) {
    std::string key;
    appendBytes(key, subRun.typeface->id());
    appendBytes(key, subRun.font.size);
    for (const PositionedGlyph& glyph : subRun.glyphs) {
        appendBytes(key, glyph.id);
        appendBytes(key, glyph.position);
    }
    return key;
}

}  // namespace

DistanceFieldFont ChooseDistanceFieldFont(float fontSize, float drawScale) {
    float drawnSize = fontSize * drawScale;
    // The negated test also catches NaN. Falling back to the font size when the two are nearly
    // equal keeps a rounding error, such as 16.00001, from selecting the next tier.
    if (!(drawnSize > 0) || visuallyEqual(drawnSize, fontSize)) {
        drawnSize = fontSize;
    }
    const auto tier =
        std::ranges::find_if(kSmallTiers, [&](const Tier& each) { return drawnSize <= each.largestText; });
    const float size = tier == kSmallTiers.end() ? kLargestTierSize : tier->size;
    // The draw scale affects the tier but not the returned scale. Text of 16 drawn at 3 times its
    // size uses 72, with a scale of 16 / 72.
    return {size, fontSize / size};
}

Path GlyphSubRun::outline() const {
    Path path;
    for (const PositionedGlyph& each : glyphs) {
        // Makes the path relative to the corner of the glyph bounds. At size 32, a position of 0.5
        // lies at 16, or at 2 if the bounds begin at 14.
        const Vec2 origin = each.position * font.size - glyphBounds.origin();
        path.addPath(typeface->shape(each.id).outline,
                     Matrix3::translation(origin.x, origin.y) * Matrix3::scaling(font.size, font.size));
    }
    return path;
}

// Glyphs without ink, such as spaces, are ignored. With `strict`, one visible colour glyph makes
// the whole cluster fail.
std::optional<Rect> GlyphRunBounds(const ShapedCluster& cluster, float strikeSize, bool strict) {
    Rect ink;
    for (const PositionedGlyph& glyph : cluster.glyphs) {
        const GlyphShape& shape = cluster.typeface->shape(glyph.id);
        if (shape.bounds.isEmpty()) {
            continue;
        }
        if (strict && shape.isColor) {
            return std::nullopt;
        }
        ink = united(ink, scaled(moved(shape.bounds, glyph.position), strikeSize));
    }
    if (ink.isEmpty()) {
        return std::nullopt;
    }
    // Rounds outwards to whole pixels, so ink from 1.3 to 9.2 gets bounds from 1 to 10.
    return Rect::fromEdges(std::floor(ink.x), std::floor(ink.y), std::ceil(ink.right()), std::ceil(ink.bottom()));
}

std::optional<GlyphSubRun> MakeGlyphSubRun(const ShapedCluster& cluster, float fontSize, Vec2 origin, float drawScale) {
    GlyphSubRun subRun;
    subRun.font = ChooseDistanceFieldFont(fontSize, drawScale);
    const float scale = subRun.font.strikeToSourceScale;
    // A font size of 0 ends here with a scale of 0.
    if (!std::isfinite(scale) || scale < 0 || visuallyEqual(scale, 0)) {
        return std::nullopt;
    }
    // The strict attempt fails both for colour glyphs and for blank clusters; the second attempt
    // tells them apart.
    if (const std::optional<Rect> outlines = GlyphRunBounds(cluster, subRun.font.size, true)) {
        subRun.glyphBounds = *outlines;
        subRun.padding = kPaddingPerSize * subRun.font.size;
    } else if (const std::optional<Rect> pictures = GlyphRunBounds(cluster, subRun.font.size, false)) {
        subRun.glyphBounds = grown(*pictures, kColorRim, kColorRim);
        subRun.maskFormat = MaskFormat::Color;
    } else {
        return std::nullopt;
    }
    subRun.typeface = cluster.typeface;
    subRun.glyphs = cluster.glyphs;
    // The origin is in the text's units, so the move has to follow the scaling.
    subRun.drawBounds = moved(scaled(grown(subRun.glyphBounds, subRun.padding, subRun.padding), scale), origin);
    subRun.key = imageKey(subRun);
    return subRun;
}

}  // namespace tervyn
