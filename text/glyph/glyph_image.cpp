#include "text/glyph/glyph_image.h"

#include <algorithm>
#include <cmath>

#include "text/font/font_library.h"
#include "text/glyph/distance_field.h"
#include "text/paragraph/rect_math.h"

namespace tervyn {
namespace {

void drawOutlines(Raster& coverage, const GlyphSubRun& subRun, float scale) {
    Path path = subRun.outline();
    path.transform(Matrix3::scaling(scale, scale));
    fillPath(coverage, path);
}

void drawPictures(Raster& image, const GlyphSubRun& subRun, float scale) {
    for (const PositionedGlyph& glyph : subRun.glyphs) {
        const Rect area = scaled(moved(subRun.typeface->shape(glyph.id).bounds, glyph.position), subRun.font.size);
        drawScaled(image, subRun.typeface->colorPicture(glyph.id),
                   scaled(moved(area, -subRun.glyphBounds.origin()), scale));
    }
}

// The padding shrinks with the glyph, or its outline would be wider than that of the letters beside it.
float scaleToFit(const GlyphSubRun& subRun, float maxSide) {
    constexpr float kRoundingRoom = 3;  // The glyph and its two borders are each rounded up to whole pixels.
    const float longer = std::max(subRun.glyphBounds.width, subRun.glyphBounds.height);
    if (longer + 2 * std::ceil(subRun.padding) <= maxSide) {
        return 1;
    }
    return (maxSide - kRoundingRoom) / (longer + 2 * subRun.padding);
}

}  // namespace

GlyphImage rasterizeGlyph(const GlyphSubRun& subRun, int maxSide) {
    const float scale = scaleToFit(subRun, static_cast<float>(maxSide));
    const float border = std::ceil(subRun.padding * scale);
    const float room = static_cast<float>(maxSide) - 2 * border;
    const Size size = subRun.glyphBounds.size();
    const auto side = [&](float extent) { return static_cast<int>(std::clamp(std::ceil(extent * scale), 1.0f, room)); };

    GlyphImage image;
    if (subRun.maskFormat == MaskFormat::Color) {
        image.bitmap = Raster(side(size.width), side(size.height), Raster::kColorChannels);
        drawPictures(image.bitmap, subRun, scale);
    } else {
        Raster coverage(side(size.width), side(size.height), Raster::kAlphaChannels);
        drawOutlines(coverage, subRun, scale);
        image.bitmap = PadAndDistanceField(coverage, static_cast<int>(border));
    }
    // The border is whole pixels and the padding is not. Showing the whole image would shrink each letter a little.
    image.padding = subRun.padding * scale;
    image.content = grown({border, border, size.width * scale, size.height * scale}, image.padding, image.padding);
    return image;
}

}  // namespace tervyn
