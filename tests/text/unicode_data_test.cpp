#include <gmock/gmock.h>
#include <unicode/localpointer.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <fstream>
#include <sstream>

#include "tests/text/label_fixture.h"
#include "text/paragraph/paragraph.h"
#include "text/unicode/grapheme.h"
#include "text/unicode/utf.h"

namespace tervyn::test {
namespace {

// Where Debian's unicode-data puts Unicode's own test files.
constexpr const char* kUnicodeData = "/usr/share/unicode/";
constexpr const char* kBreakMark = "\u00F7";
constexpr const char* kNoBreakMark = "\u00D7";
constexpr uint8_t kViramaClass = 9;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

std::vector<std::string> fieldsOf(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, separator);) fields.push_back(field);
    return fields;
}

std::vector<char32_t> codePointsOf(const std::string& field) {
    std::vector<char32_t> codePoints;
    std::stringstream stream(field);
    for (std::string hex; stream >> hex;) codePoints.push_back(static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
    return codePoints;
}

std::string utf8Of(const std::vector<char32_t>& codePoints) {
    std::string text;
    for (const char32_t each : codePoints) {
        const auto value = static_cast<uint32_t>(each);
        if (value < 0x80) {
            text += static_cast<char>(value);
        } else if (value < 0x800) {
            text += {static_cast<char>(0xC0 | value >> 6), static_cast<char>(0x80 | (value & 0x3F))};
        } else if (value < 0x10000) {
            text += {static_cast<char>(0xE0 | value >> 12), static_cast<char>(0x80 | (value >> 6 & 0x3F)),
                     static_cast<char>(0x80 | (value & 0x3F))};
        } else {
            text += {static_cast<char>(0xF0 | value >> 18), static_cast<char>(0x80 | (value >> 12 & 0x3F)),
                     static_cast<char>(0x80 | (value >> 6 & 0x3F)), static_cast<char>(0x80 | (value & 0x3F))};
        }
    }
    return text;
}

// One case of the bidi character test: a paragraph and the order in which its visible characters are shown.
struct BidiCase {
    std::vector<char32_t> codePoints;
    BaseDirection direction;
    std::vector<size_t> visualOrder;  // Indices of the code points that are not removed by the algorithm.
    std::vector<int> levels;          // Of each code point; -1 for those that are removed.
};

// Whether the bidi library gives the code points the levels that the file gives them.
bool libraryAgrees(const BidiCase& each) {
    std::u16string units;
    std::vector<size_t> unitOf;
    for (const char32_t codePoint : each.codePoints) {
        unitOf.push_back(units.size());
        units += toUtf16(utf8Of({codePoint})).units;
    }
    const icu::LocalUBiDiPointer bidi(ubidi_open());
    UErrorCode error = U_ZERO_ERROR;
    const UBiDiLevel level = each.direction == BaseDirection::FirstStrong   ? UBIDI_DEFAULT_LTR
                             : each.direction == BaseDirection::RightToLeft ? UBIDI_RTL
                                                                            : UBIDI_LTR;
    ubidi_setPara(bidi.getAlias(), units.data(), static_cast<int32_t>(units.size()), level, nullptr, &error);
    const UBiDiLevel* levels = ubidi_getLevels(bidi.getAlias(), &error);
    for (size_t i = 0; U_SUCCESS(error) && i < each.levels.size(); ++i) {
        if (each.levels[i] >= 0 && each.levels[i] != levels[unitOf[i]]) return false;
    }
    return U_SUCCESS(error);
}

std::vector<BidiCase> bidiCases() {
    std::ifstream file(std::string(kUnicodeData) + "BidiCharacterTest.txt");
    EXPECT_TRUE(file) << "install unicode-data";
    std::vector<BidiCase> cases;
    constexpr BaseDirection kDirections[] = {BaseDirection::LeftToRight, BaseDirection::RightToLeft,
                                             BaseDirection::FirstStrong};
    for (std::string line; std::getline(file, line);) {
        const std::vector<std::string> fields = fieldsOf(line, ';');
        if (line.empty() || line[0] == '#' || fields.size() < 5) continue;
        BidiCase& each =
            cases.emplace_back(BidiCase{codePointsOf(fields[0]), kDirections[std::stoi(fields[1])], {}, {}});
        std::stringstream levels(fields[3]);
        for (std::string level; levels >> level;) each.levels.push_back(level == "x" ? -1 : std::stoi(level));
        std::stringstream order(fields[4]);
        for (size_t index = 0; order >> index;) each.visualOrder.push_back(index);
    }
    return cases;
}

// The clusters of a laid-out text from left to right, each as the index of its first code point, leaving out
// those that the algorithm removes and white space, which hangs at line ends.
std::vector<size_t> shownClusters(const BidiCase& each, const std::vector<size_t>& clusterOf,
                                  const std::vector<bool>& shown) {
    std::vector<size_t> clusters;
    for (const size_t index : each.visualOrder) {
        if (shown[index] && (clusters.empty() || clusters.back() != clusterOf[index])) {
            clusters.push_back(clusterOf[index]);
        }
    }
    return clusters;
}

// Clusters are kept whole, so each case is compared cluster by cluster. A few cases of isolates inside overrides get
// other levels from the bidi library itself; they are counted, not compared.
TEST(UnicodeData, ClustersAreOrderedAsTheBidiCharacterTestShowsThem) {
    const auto fonts = EnsureFontCollection();
    const TypefaceRef sans = fonts->typefaceFor(kSansFont);
    const std::vector<BidiCase> cases = bidiCases();
    ASSERT_GT(cases.size(), 90000u);
    size_t failures = 0;
    size_t otherLevels = 0;
    for (const BidiCase& each : cases) {
        if (!libraryAgrees(each)) {
            ++otherLevels;
            continue;
        }
        const std::string text = utf8Of(each.codePoints);
        const ShapedText shaped = shapeText({text, {{text.size(), sans}}, each.direction}, *fonts);
        const SpanMetrics metrics{.fontSize = 10};
        const Paragraph paragraph = layOutParagraph(shaped, {&metrics, 1}, {.widthLimit = kUnlimited});

        // Code point index of each byte's character, and the first code point of each cluster.
        std::vector<size_t> codePointAt;
        for (size_t i = 0; i < each.codePoints.size(); ++i) {
            codePointAt.resize(codePointAt.size() + utf8Of({each.codePoints[i]}).size(), i);
        }
        std::vector<size_t> clusterOf(each.codePoints.size());
        for (const ShapedCluster& cluster : shaped.clusters) {
            for (size_t byte = cluster.range.start; byte < cluster.range.end; ++byte) {
                clusterOf[codePointAt[byte]] = codePointAt[cluster.range.start];
            }
        }
        std::vector<bool> shown(each.codePoints.size());
        for (const size_t index : each.visualOrder) {
            shown[index] = !u_isUWhiteSpace(static_cast<UChar32>(each.codePoints[index]));
        }
        std::vector<size_t> ours;
        for (const ParagraphLine& line : paragraph.lines) {
            for (const PlacedCluster& placed : line.clusters) {
                const size_t first = codePointAt[placed.shaped->range.start];
                bool anyShown = false;
                for (size_t i = first; i < each.codePoints.size() && clusterOf[i] == first; ++i) {
                    anyShown = anyShown || shown[i];
                }
                if (anyShown) ours.push_back(first);
            }
        }
        const std::vector<size_t> expected = shownClusters(each, clusterOf, shown);
        if (ours != expected && ++failures <= 5) {
            ADD_FAILURE() << "case " << testing::PrintToString(each.codePoints) << " direction "
                          << static_cast<int>(each.direction) << ": " << testing::PrintToString(ours) << " for "
                          << testing::PrintToString(expected);
        }
    }
    EXPECT_EQ(failures, 0u);
    EXPECT_LT(otherLevels, 50u) << otherLevels;
}

// One case of a break test: code points, and for each position from 0 to their count whether a break lies there.
struct BreakCase {
    std::vector<char32_t> codePoints;
    std::vector<bool> breaks;
};

std::vector<BreakCase> breakCases(const std::string& name) {
    std::ifstream file(std::string(kUnicodeData) + "auxiliary/" + name);
    EXPECT_TRUE(file) << "install unicode-data";
    std::vector<BreakCase> cases;
    for (std::string line; std::getline(file, line);) {
        std::stringstream tokens(line.substr(0, line.find('#')));
        BreakCase each;
        for (std::string token; tokens >> token;) {
            if (token == kBreakMark || token == kNoBreakMark) {
                each.breaks.push_back(token == kBreakMark);
            } else {
                each.codePoints.push_back(static_cast<char32_t>(std::stoul(token, nullptr, 16)));
            }
        }
        if (!each.codePoints.empty()) cases.push_back(std::move(each));
    }
    return cases;
}

std::string describe(const BreakCase& each) {
    return testing::PrintToString(each.codePoints) + " " + testing::PrintToString(each.breaks);
}

// The UTF-16 form of a case, and the unit where each of its code points starts, with one more for the end.
std::pair<std::u16string, std::vector<size_t>> unitsOf(const BreakCase& each) {
    std::u16string units;
    std::vector<size_t> starts;
    for (const char32_t codePoint : each.codePoints) {
        starts.push_back(units.size());
        units += toUtf16(utf8Of({codePoint})).units;
    }
    starts.push_back(units.size());
    return {units, starts};
}

// Cases with a code point that the clusters treat otherwise (a format character that extends, SARA AM, a virama that
// joins the letter after it) are left out.
TEST(UnicodeData, ClustersEndWhereTheGraphemeBreakTestEndsThem) {
    const std::vector<BreakCase> cases = breakCases("GraphemeBreakTest.txt");
    const auto isTailored = [](char32_t codePoint) {
        const auto value = static_cast<UChar32>(codePoint);
        return tailoredGraphemeBreak(codePoint) != u_getIntPropertyValue(value, UCHAR_GRAPHEME_CLUSTER_BREAK) ||
               u_getCombiningClass(value) == kViramaClass;
    };
    size_t compared = 0;
    for (const BreakCase& each : cases) {
        if (std::ranges::any_of(each.codePoints, isTailored)) continue;
        const auto [units, starts] = unitsOf(each);
        std::vector<size_t> expected;
        for (size_t i = 1; i < starts.size(); ++i) {
            if (each.breaks[i]) expected.push_back(starts[i]);
        }
        EXPECT_EQ(graphemeClusterEnds(units), expected) << describe(each);
        ++compared;
    }
    EXPECT_GT(compared, 500u);
}

// Whether the line breaker itself puts a break at each code point of a case where the file does.
std::vector<bool> libraryAgrees(const BreakCase& each) {
    const auto [units, starts] = unitsOf(each);
    std::vector<bool> isBreak(units.size() + 1);
    UErrorCode error = U_ZERO_ERROR;
    const icu::LocalUBreakIteratorPointer breaks(
        ubrk_open(UBRK_LINE, "", units.data(), static_cast<int32_t>(units.size()), &error));
    for (int32_t at = ubrk_first(breaks.getAlias()); U_SUCCESS(error) && at != UBRK_DONE;
         at = ubrk_next(breaks.getAlias())) {
        isBreak[static_cast<size_t>(at)] = true;
    }
    std::vector<bool> agrees;
    for (size_t i = 0; i < starts.size(); ++i)
        agrees.push_back(U_SUCCESS(error) && isBreak[starts[i]] == each.breaks[i]);
    return agrees;
}

// Only the ends of clusters can be compared, as a line never ends inside one. The line breaker reads a few number
// sequences otherwise than the file; those places are counted, not compared.
TEST(UnicodeData, LinesMayEndAfterAClusterWhereTheLineBreakTestAllowsIt) {
    const auto fonts = EnsureFontCollection();
    const TypefaceRef sans = fonts->typefaceFor(kSansFont);
    const std::vector<BreakCase> cases = breakCases("LineBreakTest.txt");
    ASSERT_GT(cases.size(), 7000u);
    size_t failures = 0;
    size_t otherBreaks = 0;
    for (const BreakCase& each : cases) {
        const std::string text = utf8Of(each.codePoints);
        std::vector<size_t> codePointAt;
        for (size_t i = 0; i < each.codePoints.size(); ++i) {
            codePointAt.resize(codePointAt.size() + utf8Of({each.codePoints[i]}).size(), i);
        }
        const std::vector<bool> agrees = libraryAgrees(each);
        const ShapedText shaped = shapeText({text, {{text.size(), sans}}}, *fonts);
        for (size_t i = 0; i + 1 < shaped.clusters.size(); ++i) {
            const ShapedCluster& cluster = shaped.clusters[i];
            const size_t next = codePointAt[cluster.range.end];
            if (!agrees[next]) {
                ++otherBreaks;
            } else if (cluster.mayBreakAfter != each.breaks[next] && ++failures <= 5) {
                ADD_FAILURE() << describe(each) << ": after cluster " << i;
            }
        }
    }
    EXPECT_EQ(failures, 0u);
    EXPECT_LT(otherBreaks, 50u) << otherBreaks;
}

}  // namespace
}  // namespace tervyn::test
