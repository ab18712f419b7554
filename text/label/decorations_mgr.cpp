/*
 * Turns underlined clusters into rectangles for a stretched underscore image. Each line passed to
 * collectLine is cut into stretches, whose rectangles gather by style hash in blobs_ across the
 * lines. takeEntries comes last: it maps the rectangles from paragraph pixels to label space and
 * leaves the map empty.
 */
#include "text/label/decorations_mgr.h"

#include <algorithm>

#include "text/paragraph/rect_math.h"

namespace tervyn {
namespace {

constexpr float kDefaultThickness = 2;

}  // namespace

std::vector<DecorationsMgr::Underline> DecorationsMgr::stretchesOf(const ParagraphLine& line,
                                                                   const std::vector<bool>& isLetter) const {
    std::vector<Underline> stretches;
    std::optional<uint32_t> openStyle;
    for (size_t i = 0; i < isLetter.size(); ++i) {
        const PlacedCluster& placed = line.clusters[i];
        const ShapedCluster& cluster = *placed.shaped;
        const LabelTextStyleImpl& style = *source_.styleOf(cluster);
        if (!style.fontDesc().underline) {
            openStyle.reset();
        } else if (isLetter[i]) {
            // A stretch starts at the first underlined letter, after a cluster without an
            // underline, or where the style changes. An underlined blank never gets here, so it
            // neither extends nor ends a stretch: in "a b" of one style, the union of the two
            // letters' advances covers the gap.
            if (std::exchange(openStyle, style.hash()) != style.hash()) {
                stretches.push_back({&cluster, {}});
            }
            const FontMetrics& font = source_.fontMetricsOf(cluster);
            const float size = source_.fontSizeOf(cluster);
            // Metrics are in font sizes, the default in pixels. At size 40, a thickness of 0.05
            // gives 2 pixels, and a descent of 0.25 puts the top 10 + 1 pixels below the baseline.
            const float thickness = font.underlineThickness > 0 ? font.underlineThickness * size : kDefaultThickness;
            const float top = line.baseline + font.descent * size + thickness / 2;
            const Rect advance{placed.origin, top, cluster.advance * size, thickness};
            stretches.back().rect = united(stretches.back().rect, advance);
        }
    }
    return stretches;
}

void DecorationsMgr::collectLine(const ParagraphLine& line, const std::vector<bool>& isLetter) {
    const std::vector<Underline> stretches = stretchesOf(line, isLetter);
    if (stretches.empty()) {
        return;
    }
    // All underlines of a line are centred on the lowest.
    const Rect lowest = std::ranges::max(stretches, {}, [](const Underline& each) { return each.rect.y; }).rect;
    for (const auto& [cluster, rect] : stretches) {
        const auto [blob, isNew] = blobs_.try_emplace(source_.styleOf(*cluster)->hash());
        // The first stretch with this hash settles the image and its size; later ones, on other
        // lines too, only add rectangles.
        if (isNew) {
            blob->second.style = source_.styleOf(*cluster);
            blob->second.underscore = makeUnderscoreBlob(source_.fontSizeOf(*cluster));
        }
        // If the lowest stretch has y 64 and height 4, its centre is 66, so one of height 2 moves
        // to y 65.
        blob->second.rects.push_back(centredOn({rect.center().x, lowest.center().y}, rect.size()));
    }
}

std::optional<GlyphSubRun> DecorationsMgr::makeUnderscoreBlob(float fontSize) const {
    // Always from the default font: the underscore of a decorative one may not be a plain bar.
    const std::shared_ptr<FontCollection> fonts = EnsureFontCollection();
    const ShapedText shaped = shapeText({"_", {{1, fonts->typefaceFor({})}}}, *fonts);
    // The origin does not matter, since takeEntries reads only the height of these draw bounds.
    return MakeGlyphSubRun(shaped.clusters.front(), fontSize, {}, drawScale_);
}

std::vector<LabelGlyphEntry> DecorationsMgr::takeEntries(bool vertical) {
    std::vector<LabelGlyphEntry> entries;
    for (auto& [hash, blob] : std::exchange(blobs_, {})) {
        if (!blob.underscore) {
            continue;
        }
        const float height = blob.underscore->drawBounds.height;
        for (Rect& rect : blob.rects) {
            rect = source_.toLabelSpace().mapRect({rect.x, rect.y - height / 2, rect.width, height});
        }
        entries.push_back({.character = U'_',
                           .rotated = vertical,
                           .rects = std::move(blob.rects),
                           .style = blob.style,
                           .subRun = std::move(*blob.underscore),
                           .perPosition = true});
    }
    return entries;
}

}  // namespace tervyn
