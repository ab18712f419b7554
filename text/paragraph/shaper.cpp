#include "text/paragraph/shaper.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>

#include "text/font/font_library.h"
#include "text/unicode/character_class.h"
#include "text/unicode/script_run_iterator.h"

namespace tervyn {
namespace {

constexpr ScriptTag kCommonScript = HB_SCRIPT_COMMON;

// The ligatures that a font may make and text may go without; joined and conjunct forms come from other features.
constexpr hb_feature_t kWithoutOptionalLigatures[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

UBiDiLevel paragraphLevel(BaseDirection direction) {
    switch (direction) {
        case BaseDirection::LeftToRight: return UBIDI_LTR;
        case BaseDirection::RightToLeft: return UBIDI_RTL;
        default: return UBIDI_DEFAULT_LTR;
    }
}

// The embedding level of each UTF-16 unit. Each paragraph of the text is resolved by itself.
std::vector<uint8_t> bidiLevels(const std::u16string& text, BaseDirection direction) {
    const icu::LocalUBiDiPointer bidi(ubidi_open());
    UErrorCode error = U_ZERO_ERROR;
    ubidi_setPara(bidi.getAlias(), text.data(), static_cast<int32_t>(text.size()), paragraphLevel(direction), nullptr,
                  &error);
    const UBiDiLevel* levels = ubidi_getLevels(bidi.getAlias(), &error);
    if (U_SUCCESS(error)) {
        return std::vector(levels, levels + text.size());
    }
    return std::vector<uint8_t>(text.size(), direction == BaseDirection::RightToLeft ? UBIDI_RTL : UBIDI_LTR);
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

// Embeddings, overrides and their ends are taken out before lines are ordered, and so must split no run.
bool isRemovedFromOrdering(std::u32string_view cluster) {
    return std::ranges::all_of(cluster, [](char32_t codePoint) {
        switch (u_charDirection(static_cast<UChar32>(codePoint))) {
            case U_LEFT_TO_RIGHT_EMBEDDING:
            case U_RIGHT_TO_LEFT_EMBEDDING:
            case U_LEFT_TO_RIGHT_OVERRIDE:
            case U_RIGHT_TO_LEFT_OVERRIDE:
            case U_POP_DIRECTIONAL_FORMAT:
            case U_BOUNDARY_NEUTRAL: return true;
            default: return false;
        }
    });
}

// How a cluster is shaped.
enum class ClusterKind : uint8_t {
    Text,
    Tab,      // As a space, by itself.
    Nothing,  // A line break or a control character, which has no glyphs.
};

// A cluster as the shaper sees it before it has glyphs.
struct ClusterSource {
    ClusterKind kind = ClusterKind::Text;
    ScriptTag script = kCommonScript;
};

// Punctuation, blanks and digits belong to the script of the letters before them, or at the start to that after.
void resolveCommonScripts(std::vector<ClusterSource>& sources) {
    const auto known = [](const ClusterSource& source) { return source.script != kCommonScript; };
    const auto first = std::ranges::find_if(sources, known);
    ScriptTag current = first == sources.end() ? kCommonScript : first->script;
    for (ClusterSource& source : sources) {
        if (known(source)) {
            current = source.script;
        } else {
            source.script = current;
        }
    }
}

class RunShaper {
public:
    RunShaper(std::span<ShapedCluster> clusters, std::span<const hb_feature_t> features)
        : clusters_(clusters), features_(features) {}

    // Fills in the glyphs and advances of clusters `first` up to `end`, which share a font, script and direction,
    // from bytes `start` to `start + length` of `text`. Byte `shift` of the label's text stands for its byte 0.
    void shape(size_t first, size_t end, std::string_view text, size_t start, size_t shift, ScriptTag script) {
        const std::span run = clusters_.subspan(first, end - first);
        const size_t length = run.back().range.end - run.front().range.start;
        hb_buffer_t* buffer = buffer_.get();
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(start),
                           static_cast<int>(std::min(length, text.size() - start)));
        const bool rightToLeft = run.front().bidiLevel % 2 != 0;
        hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
        const Typeface& typeface = *run.front().typeface;
        {
            // Fonts load their tables on first use.
            const auto lock = library_->lock();
            hb_shape(typeface.shapingFont(), buffer, features_.data(), static_cast<unsigned>(features_.size()));
        }
        assignGlyphs(run, typeface, shift);
        shareCoveredAdvances(run);
        placeFromOrigins(run, rightToLeft);
    }

private:
    // Gives each glyph to the cluster that holds its first character, with its position from the run's start.
    void assignGlyphs(std::span<ShapedCluster> run, const Typeface& typeface, size_t shift) {
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_.get(), nullptr);
        const auto toEms = [&](hb_position_t units) { return static_cast<float>(units) / typeface.unitsPerEm(); };
        float pen = 0;
        for (unsigned i = 0; i < count; ++i) {
            const size_t byte = shift + infos[i].cluster;
            const auto after =
                std::ranges::upper_bound(run, byte, {}, [](const auto& each) { return each.range.start; });
            ShapedCluster& owner = after == run.begin() ? run.front() : *std::prev(after);
            owner.glyphs.push_back(
                {infos[i].codepoint, {pen + toEms(positions[i].x_offset), -toEms(positions[i].y_offset)}});
            owner.advance += toEms(positions[i].x_advance);
            pen += toEms(positions[i].x_advance);
        }
    }

    // A letter left without glyphs is drawn by the cluster before it, whose advance the two share.
    static void shareCoveredAdvances(std::span<ShapedCluster> run) {
        const auto isCovered = [](const ShapedCluster& cluster) {
            return cluster.glyphs.empty() && !cluster.isBlank && !isIgnorable(cluster.firstCodePoint);
        };
        for (size_t head = 0; head < run.size();) {
            size_t end = head + 1;
            while (end < run.size() && isCovered(run[end])) {
                run[end++].isCovered = true;
            }
            const float share = run[head].advance / static_cast<float>(end - head);
            for (size_t i = head; i < end; ++i) {
                run[i].advance = share;
            }
            head = end;
        }
    }

    // Moves glyph positions from the run's start to their cluster's origin, where the cluster's share of the line
    // begins once the run is laid out from left to right.
    static void placeFromOrigins(std::span<ShapedCluster> run, bool rightToLeft) {
        float origin = 0;
        const auto place = [&](ShapedCluster& cluster) {
            for (PositionedGlyph& glyph : cluster.glyphs) {
                glyph.position.x -= origin;
            }
            origin += cluster.advance;
        };
        if (rightToLeft) {
            std::for_each(run.rbegin(), run.rend(), place);
        } else {
            std::ranges::for_each(run, place);
        }
    }

    std::span<ShapedCluster> clusters_;
    std::span<const hb_feature_t> features_;
    std::shared_ptr<FontLibrary> library_ = FontLibrary::shared();
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer_{hb_buffer_create(), hb_buffer_destroy};
};

// A tab is a control character too, but takes the room of a space.
ClusterKind kindOf(const ShapedCluster& cluster) {
    if (cluster.firstCodePoint == U'\t') {
        return ClusterKind::Tab;
    }
    return cluster.endsLine || isControlCharacter(cluster.firstCodePoint) ? ClusterKind::Nothing : ClusterKind::Text;
}

class TextShaper {
public:
    TextShaper(ShapingInput& input, FontCollection& fonts) : input_(input), fonts_(fonts) {}

    std::vector<ShapedCluster> run() {
        segment();
        resolveCommonScripts(sources_);
        RunShaper shaper(clusters_,
                         input_.isSpaced ? std::span(kWithoutOptionalLigatures) : std::span<const hb_feature_t>());
        for (size_t first = 0; first < clusters_.size();) {
            const size_t end = runEnd(first);
            const size_t start = clusters_[first].range.start;
            if (sources_[first].kind == ClusterKind::Tab) {
                shaper.shape(first, end, " ", 0, start, sources_[first].script);
            } else if (sources_[first].kind == ClusterKind::Text) {
                shaper.shape(first, end, input_.text, start, 0, sources_[first].script);
            }
            first = end;
        }
        return std::move(clusters_);
    }

private:
    void segment() {
        TervynSkUnicodeHbScriptRunIterator runs(input_.text);
        const std::vector<uint8_t> levels = bidiLevels(runs.units(), input_.direction);
        const std::vector<bool> mayBreak = breakOpportunities(runs.units());
        for (size_t span = 0; !runs.atEnd();) {
            ShapedCluster& cluster = clusters_.emplace_back();
            cluster.range.start = runs.endOfCurrentRun();
            cluster.bidiLevel = levels[runs.unitEndOfCurrentRun()];
            runs.advance();
            cluster.range.end = runs.endOfCurrentRun();
            if (clusters_.size() > 1 && isRemovedFromOrdering(runs.currentCodePoints())) {
                cluster.bidiLevel = clusters_[clusters_.size() - 2].bidiLevel;
            }
            while (input_.spans[span].end <= cluster.range.start) {
                ++span;
            }
            cluster.span = span;
            cluster.firstCodePoint = runs.currentCodePoints().front();
            cluster.isBlank = isWhiteSpace(cluster.firstCodePoint) && runs.currentCodePoints().size() == 1;
            cluster.endsLine = isHardLineBreak(cluster.firstCodePoint);
            cluster.isBlank = cluster.isBlank || cluster.endsLine;
            cluster.mayBreakAfter = mayBreak[runs.unitEndOfCurrentRun()];
            const ClusterSource& source = sources_.emplace_back(ClusterSource{kindOf(cluster), runs.currentScript()});
            cluster.typeface = input_.spans[span].typeface;
            if (source.kind == ClusterKind::Text) {
                cluster.typeface = fonts_.typefaceForCluster(cluster.typeface, runs.currentCodePoints());
            }
        }
    }

    // The end of the run that starts with cluster `first`.
    size_t runEnd(size_t first) const {
        size_t end = first + 1;
        if (sources_[first].kind != ClusterKind::Text) {
            return end;
        }
        while (end < clusters_.size() &&
               continuesRun(clusters_[end - 1], clusters_[end], sources_[end - 1], sources_[end])) {
            ++end;
        }
        return end;
    }

    bool continuesRun(const ShapedCluster& before, const ShapedCluster& after, const ClusterSource& beforeSource,
                      const ClusterSource& afterSource) const {
        // Spans that start inside `before` draw nothing of their own, so they do not end the run.
        const bool sameSpanStyle = input_.spans[before.span].look == input_.spans[after.span].look;
        return afterSource.kind == ClusterKind::Text && after.typeface == before.typeface && sameSpanStyle &&
               afterSource.script == beforeSource.script && after.bidiLevel == before.bidiLevel;
    }

    ShapingInput& input_;
    FontCollection& fonts_;
    std::vector<ShapedCluster> clusters_;
    std::vector<ClusterSource> sources_;
};

}  // namespace

ShapedText shapeText(ShapingInput input, FontCollection& fonts) {
    std::vector<ShapedCluster> clusters = TextShaper(input, fonts).run();
    return {std::move(input), std::move(clusters)};
}

}  // namespace tervyn
