#include "text/label/glyph_placer.h"

#include <algorithm>
#include <cmath>

#include "render/base/float_compare.h"
#include "text/label/decorations_mgr.h"
#include "text/paragraph/rect_math.h"
#include "text/unicode/character_class.h"

namespace tervyn {
namespace {

// An arc as long as the line it replaces, level at its middle, which lies at (length / 2, 0).
struct Arc {
    double length;
    double radians;

    // Carries the line's point (distance, 0) onto the arc and turns its surroundings along the tangent.
    Matrix3 bendAt(float distance) const {
        const double turn = turnAt(distance);
        const double radius = length / radians;
        const Vec2 position{static_cast<float>(length / 2 + radius * std::sin(turn)),
                            static_cast<float>(radius * (1 - std::cos(turn)))};
        return Matrix3::translation(position.x, position.y) * Matrix3::rotation(degreesAt(distance)) *
               Matrix3::translation(-distance, 0);
    }

    double turnAt(float distance) const { return radians * (std::clamp(distance / length, 0.0, 1.0) - 0.5); }
    float degreesAt(float distance) const { return static_cast<float>(turnAt(distance)) * kDegreesPerRadian; }
};

}  // namespace

// A letter drawn by a glyph of the one before it keeps its own share of the line for selection, styles and
// animation, from the font's ascent to its descent.
std::optional<GlyphSubRun> GlyphPlacer::coveredSubRun(const PlacedCluster& cluster, float baseline) const {
    const ShapedCluster& shaped = *cluster.shaped;
    const FontMetrics& font = shaped.typeface->metrics();
    const float size = source_.fontSizeOf(shaped);
    const float width = shaped.advance * size;
    if (!(width > 0)) {
        return std::nullopt;
    }
    GlyphSubRun subRun;
    subRun.font = ChooseDistanceFieldFont(size, drawScale_);
    subRun.typeface = shaped.typeface;
    subRun.drawBounds = {cluster.origin, baseline - font.ascent * size, width, (font.ascent + font.descent) * size};
    return subRun;
}

LabelGlyphEntry* GlyphPlacer::addGlyphEntry(const PlacedCluster& cluster, size_t lineIndex) {
    const ShapedCluster& shaped = *cluster.shaped;
    const Vec2 origin{cluster.origin, source_.paragraph().lines[lineIndex].baseline};
    std::optional<GlyphSubRun> subRun = shaped.isCovered
                                            ? coveredSubRun(cluster, origin.y)
                                            : MakeGlyphSubRun(shaped, source_.fontSizeOf(shaped), origin, drawScale_);
    if (!subRun) {
        return nullptr;
    }
    const char32_t character = shaped.firstCodePoint;
    return &glyphs_.letters.emplace_back(LabelGlyphEntry{
        .character = character,
        .lineIndex = lineIndex,
        .ordinals = {occurrences_[character]++, isWhiteSpace(character) ? 0 : visibleCount_++},
        .rotated = vertical_,
        .upright = vertical_ && staysUpright(character),
        .rects = {source_.toLabelSpace().mapRect(subRun->drawBounds)},
        .style = source_.styleOf(shaped),
        .subRun = std::move(*subRun),
    });
}

std::vector<LabelBackground::LineInfo> GlyphPlacer::layoutLines() {
    const std::vector<ParagraphLine>& lines = source_.paragraph().lines;
    std::vector<LabelBackground::LineInfo> boxes;
    DecorationsMgr decorations(source_, drawScale_);
    for (size_t index = 0; index < lines.size(); ++index) {
        std::vector<bool> isLetter;
        float largestFontSize = 0;
        for (const PlacedCluster& cluster : lines[index].clusters) {
            const LabelGlyphEntry* entry = addGlyphEntry(cluster, index);
            isLetter.push_back(entry != nullptr);
            largestFontSize = std::max(largestFontSize, entry ? source_.fontSizeOf(*cluster.shaped) : 0);
        }
        decorations.collectLine(lines[index], isLetter);

        // Line spacing and the room for an underline are not part of a line's background.
        Rect box = lines[index].box;
        if (largestFontSize > 0 && largestFontSize < box.height) {
            box = centredOn(box.center(), {box.width, largestFontSize});
        }
        boxes.push_back({source_.toLabelSpace().mapRect(box), largestFontSize});
    }
    glyphs_.underlines = decorations.takeEntries(vertical_);
    return boxes;
}

Size GlyphPlacer::layoutOnArc(float degrees) {
    if (source_.paragraph().lines.empty()) {
        return {};
    }
    const ParagraphLine& line = source_.paragraph().lines.front();
    const Size content = source_.contentSize();
    const Arc arc{vertical_ ? content.height : content.width, degrees * kRadiansPerDegree};
    const bool bent = arc.length > 0 && !visuallyEqual(degrees, 0);
    // The letters stand on the outside of the circle: above the arc at its top, below it at its bottom.
    const float lift = degrees >= 0 ? line.box.height : 0;

    Rect bounds;
    for (const PlacedCluster& cluster : line.clusters) {
        if (LabelGlyphEntry* entry = addGlyphEntry(cluster, 0)) {
            const Rect ink = moved(entry->subRun.drawBounds, {0, -lift});
            const float middle = ink.center().x;
            const Matrix3 placement = source_.toLabelSpace() * (bent ? arc.bendAt(middle) : Matrix3{});
            entry->rects = {centredOn(placement.mapPoint(ink.center()), entry->rects.front().size())};
            entry->rotation = bent ? -arc.degreesAt(middle) : 0;
            bounds = united(bounds, placement.mapRect(ink));
        }
    }
    glyphs_.moveBy(-bounds.origin());
    return bounds.size();
}

}  // namespace tervyn
