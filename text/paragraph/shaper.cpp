#include "text/paragraph/shaper.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>

#include "text/font/font_library.h"
#include "text/unicode/character_class.h"
#include "text/unicode/script_run_iterator.h"

namespace tervyn {
namespace {

// The embedding level of each UTF-16 unit.
std::vector<uint8_t> bidiLevels(const std::u16string& text, bool rightToLeft) {
    const UBiDiLevel base = rightToLeft ? UBIDI_RTL : UBIDI_LTR;
    const icu::LocalUBiDiPointer bidi(ubidi_open());
    UErrorCode error = U_ZERO_ERROR;
    ubidi_setPara(bidi.getAlias(), text.data(), static_cast<int32_t>(text.size()), base, nullptr, &error);
    const UBiDiLevel* levels = ubidi_getLevels(bidi.getAlias(), &error);
    return U_SUCCESS(error) ? std::vector(levels, levels + text.size()) : std::vector(text.size(), base);
}

// For each UTF-16 index, whether a line may end there.
std::vector<bool> breakOpportunities(const std::u16string& text) {
    std::vector<bool> allowed(text.size() + 1);
    UErrorCode error = U_ZERO_ERROR;
    const icu::LocalUBreakIteratorPointer breaks(
        ubrk_open(UBRK_LINE, "", text.data(), static_cast<int32_t>(text.size()), &error));
    if (U_SUCCESS(error)) {
        for (int32_t index = ubrk_next(breaks.getAlias()); index != UBRK_DONE; index = ubrk_next(breaks.getAlias())) {
            allowed[static_cast<size_t>(index)] = true;
        }
    }
    return allowed;
}

class ClusterShaper {
public:
    // Fills in the glyphs and the advance of the cluster that occupies `range` of `text`.
    void shape(ShapedCluster& cluster, std::string_view text, TextRange range, ScriptTag script) {
        hb_buffer_t* buffer = buffer_.get();
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(range.start),
                           static_cast<int>(range.end - range.start));
        hb_buffer_set_direction(buffer, cluster.bidiLevel % 2 != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
        {
            // Fonts load their tables on first use.
            const auto lock = library_->lock();
            hb_shape(cluster.typeface->shapingFont(), buffer, nullptr, 0);
        }
        unsigned count = 0;
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        const auto toEms = [&](hb_position_t units) {
            return static_cast<float>(units) / cluster.typeface->unitsPerEm();
        };
        for (unsigned i = 0; i < count; ++i) {
            cluster.glyphs.push_back(
                {glyphs[i].codepoint, {cluster.advance + toEms(positions[i].x_offset), -toEms(positions[i].y_offset)}});
            cluster.advance += toEms(positions[i].x_advance);
        }
    }

private:
    std::shared_ptr<FontLibrary> library_ = FontLibrary::shared();
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer_{hb_buffer_create(), hb_buffer_destroy};
};

}  // namespace

ShapedText shapeText(ShapingInput input, FontCollection& fonts) {
    TervynSkUnicodeHbScriptRunIterator runs(input.text);
    const std::vector<uint8_t> levels = bidiLevels(runs.units(), input.rightToLeft);
    const std::vector<bool> mayBreak = breakOpportunities(runs.units());

    ClusterShaper shaper;
    std::vector<ShapedCluster> clusters;
    for (size_t span = 0; !runs.atEnd();) {
        ShapedCluster& cluster = clusters.emplace_back();
        cluster.range.start = runs.endOfCurrentRun();
        cluster.bidiLevel = levels[runs.unitEndOfCurrentRun()];
        runs.advance();
        cluster.range.end = runs.endOfCurrentRun();
        while (input.spans[span].end <= cluster.range.start) {
            ++span;
        }
        cluster.span = span;
        cluster.firstCodePoint = runs.currentCodePoints().front();
        cluster.isBlank = isWhiteSpace(cluster.firstCodePoint) && runs.currentCodePoints().size() == 1;
        cluster.endsLine = isHardLineBreak(cluster.firstCodePoint);
        cluster.mayBreakAfter = mayBreak[runs.unitEndOfCurrentRun()];
        cluster.typeface = input.spans[span].typeface;

        if (cluster.endsLine) {
            cluster.isBlank = true;
        } else if (cluster.firstCodePoint == U'\t') {
            shaper.shape(cluster, " ", {0, 1}, runs.currentScript());
        } else if (!isControlCharacter(cluster.firstCodePoint)) {
            cluster.typeface = fonts.typefaceForCluster(cluster.typeface, runs.currentCodePoints());
            shaper.shape(cluster, input.text, cluster.range, runs.currentScript());
        }
    }
    return {std::move(input), std::move(clusters)};
}

}  // namespace tervyn
