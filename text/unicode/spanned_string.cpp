/*
 * Cuts a UTF-16 text into one run per grapheme cluster and lists those runs in logical and in
 * visual order. The constructor makes the runs first, widening Arabic ones over the neighbours
 * that shape them, and then orders them line by line with ICU's bidi algorithm. The visual order
 * holds pointers into the run vector, so that vector must not grow once ordering has begun. If
 * ordering fails, the logical order takes its place.
 */
#include "text/unicode/spanned_string.h"

#include <unicode/ubidi.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <span>

#include "render/base/log_print.h"
#include "text/unicode/character_class.h"
#include "text/unicode/grapheme.h"
#include "text/unicode/utf.h"

namespace tervyn {
namespace {

constexpr const char* kSpannedLogTag = "Tervyn(SpannedString)";
constexpr uLong kKeySeed = 0x40000000;
// The most clusters taken on each side of an Arabic one, so a run spans at most five.
constexpr size_t kContextClusters = 2;

constexpr std::array kArabicBlocks{UBLOCK_ARABIC,
                                   UBLOCK_ARABIC_PRESENTATION_FORMS_A,
                                   UBLOCK_ARABIC_PRESENTATION_FORMS_B,
                                   UBLOCK_ARABIC_SUPPLEMENT,
                                   UBLOCK_ARABIC_EXTENDED_A,
                                   UBLOCK_ARABIC_MATHEMATICAL_ALPHABETIC_SYMBOLS,
                                   UBLOCK_ARABIC_EXTENDED_B,
                                   UBLOCK_ARABIC_EXTENDED_C};

struct Cluster {
    int32_t start;
    int32_t end;
    UChar32 first;
    UBlockCode block;
    bool emoji;
};

bool isArabic(UBlockCode block) {
    return std::ranges::find(kArabicBlocks, block) != kArabicBlocks.end();
}

// The range test relies on ICU numbering the Indic blocks from Devanagari to Sinhala in a row.
bool isComplexScript(UBlockCode block) {
    return isArabic(block) || (block >= UBLOCK_DEVANAGARI && block <= UBLOCK_SINHALA) || block == UBLOCK_KHMER ||
           block == UBLOCK_MONGOLIAN || block == UBLOCK_DEVANAGARI_EXTENDED;
}

std::vector<Cluster> clustersOf(std::u16string_view text) {
    std::vector<Cluster> clusters;
    size_t start = 0;
    for (const size_t end : graphemeClusterEnds(text)) {
        const std::u32string codePoints = toCodePoints(text.substr(start, end - start));
        const auto first = static_cast<UChar32>(codePoints.front());
        clusters.push_back({static_cast<int32_t>(start), static_cast<int32_t>(end), first, ublock_getCode(first),
                            isEmojiCluster(codePoints)});
        start = end;
    }
    return clusters;
}

// Widens `run` over the neighbours of its block that cluster `index` joins.
void addJoiningContext(TextRun& run, std::span<const Cluster> clusters, size_t index) {
    const Cluster& own = clusters[index];
    // A neighbour must be of the very same block: a space, being Basic Latin, ends the context.
    const auto inGroup = [&](size_t other) { return clusters[other].block == own.block && !clusters[other].emoji; };
    const int32_t joining = u_getIntPropertyValue(own.first, UCHAR_JOINING_TYPE);
    size_t first = index;
    size_t last = index;
    // A right-joining letter such as alef connects only to the letter before it, a dual-joining
    // one to both sides. For the middle one of three dual-joining letters of one unit each, start
    // becomes 0, length 3 and offset 1, while ownLength stays 1.
    if (joining == U_JT_DUAL_JOINING || joining == U_JT_RIGHT_JOINING) {
        while (first > 0 && index - first < kContextClusters && inGroup(first - 1)) {
            --first;
        }
    }
    if (joining == U_JT_DUAL_JOINING || joining == U_JT_LEFT_JOINING) {
        while (last + 1 < clusters.size() && last - index < kContextClusters && inGroup(last + 1)) {
            ++last;
        }
    }
    run.start = clusters[first].start;
    run.length = clusters[last].end - run.start;
    run.offset = own.start - run.start;
    run.flags |= TextRun::kJoiningContext;
}

// Puts the runs of a text into visual order, a line at a time.
class LineOrderer {
public:
    LineOrderer(const SpannedString& string, std::vector<const TextRun*>& order) : string_(string), order_(order) {}

    bool setParagraph() {
        UErrorCode error = U_ZERO_ERROR;
        const std::u16string& text = string_.text();
        // ICU keeps a pointer to the text instead of a copy, so the string must stay unchanged
        // until the last line is ordered. Each paragraph takes its direction from its first strong
        // character, or left to right if it has none.
        ubidi_setPara(paragraph_.getAlias(), text.data(), static_cast<int32_t>(text.size()), UBIDI_DEFAULT_LTR, nullptr,
                      &error);
        return U_SUCCESS(error);
    }

    bool appendLine(int32_t start, int32_t end) {
        UErrorCode error = U_ZERO_ERROR;
        ubidi_setLine(paragraph_.getAlias(), start, end, line_.getAlias(), &error);
        if (U_FAILURE(error)) {
            LogPrint(Severity::Warning, kSpannedLogTag, "Bidi line check error:%d", error);
            return false;
        }
        const int32_t count = ubidi_countRuns(line_.getAlias(), &error);
        if (U_FAILURE(error)) {
            LogPrint(Severity::Warning, kSpannedLogTag, "Bidi get line runs count error:%d", error);
            return false;
        }
        // Looked up by last unit, since the line feed may end a cluster that began earlier, as in
        // "\r\n". It is held back and appended last, because bidi would put it at the left end of
        // a right-to-left line.
        const std::span<const TextRun> lineFeed = string_.text()[static_cast<size_t>(end) - 1] == u'\n'
                                                      ? runsWithin(end - 1, end, true)
                                                      : std::span<const TextRun>{};
        const int32_t visibleEnd = lineFeed.empty() ? end : lineFeed.front().start;
        for (int32_t i = 0; i < count; ++i) {
            int32_t from = 0;
            int32_t length = 0;
            const bool rightToLeft = ubidi_getVisualRun(line_.getAlias(), i, &from, &length) == UBIDI_RTL;
            // Visual runs count from the start of the line, hence the added `start`. Clipping at
            // visibleEnd may leave an end before the start, which runsWithin turns into an empty
            // span.
            append(runsWithin(start + from, std::min(start + from + length, visibleEnd), false), rightToLeft);
        }
        append(lineFeed, false);
        return true;
    }

private:
    // The runs whose own cluster starts (or, with `byLastUnit`, ends) in the range, so each is found only once.
    std::span<const TextRun> runsWithin(int32_t start, int32_t end, bool byLastUnit) const {
        const auto position = [&](const TextRun& run) {
            return run.start + run.offset + (byLastUnit ? run.ownLength - 1 : 0);
        };
        const std::vector<TextRun>& runs = string_.runs();
        // Binary search works because own clusters ascend with the run index, whereas `start`
        // alone may repeat between neighbours with context.
        return {std::ranges::lower_bound(runs, start, {}, position),
                std::ranges::lower_bound(runs, std::max(start, end), {}, position)};
    }

    void append(std::span<const TextRun> runs, bool reversed) {
        for (size_t i = 0; i < runs.size(); ++i) {
            order_.push_back(&runs[reversed ? runs.size() - 1 - i : i]);
        }
    }

    const SpannedString& string_;
    std::vector<const TextRun*>& order_;
    icu::LocalUBiDiPointer paragraph_{ubidi_open()};
    icu::LocalUBiDiPointer line_{ubidi_open()};
};

// Built when the library loads, which pages the Unicode tables in before a render thread needs them.
const SpannedString startUpString(std::u16string(u"\U0010FF5F") + u'\0');

}  // namespace

uint32_t TextRun::key() const {
    const std::u16string_view units =
        std::u16string_view(owner->text()).substr(static_cast<size_t>(start), static_cast<size_t>(length));
    const std::u32string codePoints = toCodePoints(units);
    // A lone code point needs no checksum, even when it takes two units. Otherwise offset and own
    // length go into the sum as well: in a pair of joined letters both runs cover the same text,
    // and only the offset, 0 or 1, tells them apart.
    if (codePoints.size() <= 1) {
        return codePoints.empty() ? 0 : codePoints.front();
    }
    const auto extend = [](uLong sum, const void* bytes, size_t size) {
        return crc32_z(sum, static_cast<const Bytef*>(bytes), size);
    };
    uLong sum = extend(kKeySeed, units.data(), units.size() * sizeof(char16_t));
    sum = extend(sum, &offset, sizeof offset);
    return static_cast<uint32_t>(extend(sum, &ownLength, sizeof ownLength));
}

SpannedString::SpannedString(std::u16string text, const std::function<void(SpannedString&)>& prepare)
    : text_(std::move(text)) {
    if (prepare) {
        prepare(*this);
    }
    splitIntoRuns();
    if (!orderVisually()) {
        // A later line may have failed after earlier ones were added.
        visualOrder_.clear();
        for (const TextRun& run : runs_) {
            visualOrder_.push_back(&run);
        }
    }
}

void SpannedString::splitIntoRuns() {
    const std::vector<Cluster> clusters = clustersOf(text_);
    for (size_t i = 0; i < clusters.size(); ++i) {
        const Cluster& cluster = clusters[i];
        const int32_t length = cluster.end - cluster.start;
        TextRun run{.start = cluster.start, .length = length, .ownLength = length, .owner = this};
        if (!cluster.emoji) {
            run.flags = TextRun::kText | (isComplexScript(cluster.block) ? TextRun::kComplexScript : 0);
            if (isArabic(cluster.block)) {
                addJoiningContext(run, clusters, i);
            }
        }
        runs_.push_back(run);
    }
}

bool SpannedString::orderVisually() {
    LineOrderer orderer(*this, visualOrder_);
    if (!orderer.setParagraph()) {
        return false;
    }
    size_t start = 0;
    // For "ab\ncd" the lines are 0 to 3 and 3 to 5; a line feed at the very end opens no further
    // line.
    do {
        const size_t lineFeed = text_.find(u'\n', start);
        const size_t end = lineFeed == std::u16string::npos ? text_.size() : lineFeed + 1;
        if (!orderer.appendLine(static_cast<int32_t>(start), static_cast<int32_t>(end))) {
            return false;
        }
        start = end;
    } while (start < text_.size());
    return true;
}

}  // namespace tervyn
