/*
 * Finds font files through fontconfig, by family name or by the characters needed. Both lookups
 * start from a pattern that asks for a scalable regular face and end by copying the found font's
 * path and face index. A family gets fontconfig's single best match, while characters are looked
 * up in a preference list that is sorted on first use and kept for later calls.
 */
#include "text/font/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <span>

namespace tervyn {
namespace {

constexpr const char* kDefaultFamily = "sans-serif";
// Han characters look different in each language; ours are the simplified Chinese forms.
constexpr const char* kHanLanguage = "zh-cn";

// The C function is part of the type, so the deleter holds no state and the owning pointer needs
// no extra argument.
template <auto destroy>
struct Destroy {
    void operator()(auto* object) const { destroy(object); }
};

using Pattern = std::unique_ptr<FcPattern, Destroy<FcPatternDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Destroy<FcFontSetDestroy>>;

const FcChar8* fcText(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

// The configuration's rules run before the defaults, which fill in what is still unset. Fontconfig
// expects both steps before a match or a sort.
Pattern regularFaceOf(FcConfig* config, const char* family, const char* language) {
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, fcText(family));
    FcPatternAddString(pattern.get(), FC_LANG, fcText(language));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// A font without the property counts as false, because `value` then keeps its initial setting.
bool flagOf(const FcPattern* font, const char* property) {
    FcBool value = FcFalse;
    FcPatternGetBool(font, property, 0, &value);
    return value != FcFalse;
}

// The character set belongs to the font, so it is not freed here. An empty request is met by any
// font that has a set.
bool hasAll(const FcPattern* font, std::u32string_view characters) {
    FcCharSet* present = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &present) == FcResultMatch &&
           std::ranges::all_of(characters, [&](char32_t character) { return FcCharSetHasChar(present, character); });
}

// `file` points into the font's pattern. Copying it into the location lets the result outlive the
// pattern, which `matchFamily` frees at the end of its return statement.
std::optional<FontLocation> locationOf(const FcPattern* font) {
    FcChar8* file = nullptr;
    if (!font || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FontLocation location{reinterpret_cast<const char*>(file)};
    FcPatternGetInteger(font, FC_INDEX, 0, &location.faceIndex);
    return location;
}

}  // namespace

struct SystemFonts::Service {
    // A configuration of our own leaves the host's use of the service alone.
    std::unique_ptr<FcConfig, Destroy<FcConfigDestroy>> config{FcInitLoadConfigAndFonts()};
    // Empty until `matchCharacters` first needs it. Declared after the configuration, so it is
    // destroyed before it.
    FontSet byPreference;
};

SystemFonts::SystemFonts() : service_(std::make_unique<Service>()) {}

SystemFonts::~SystemFonts() = default;

std::optional<FontLocation> SystemFonts::matchFamily(const std::string& family) const {
    FcConfig* config = service_->config.get();
    const Pattern wanted = regularFaceOf(config, family.empty() ? kDefaultFamily : family.c_str(), "en");
    FcResult result = FcResultNoMatch;
    return locationOf(Pattern(FcFontMatch(config, wanted.get(), &result)).get());
}

std::optional<FontLocation> SystemFonts::matchCharacters(std::u32string_view characters, bool color) {
    FontSet& fonts = service_->byPreference;
    if (!fonts) {
        FcConfig* config = service_->config.get();
        FcResult result = FcResultNoMatch;
        const Pattern wanted = regularFaceOf(config, kDefaultFamily, kHanLanguage);
        // FcFalse turns trimming off. Trimming drops fonts that add no new characters: with one
        // character in A, another in B and both in C, it could drop C, the one face that holds the
        // pair.
        fonts.reset(FcFontSort(config, wanted.get(), FcFalse, nullptr, &result));
        if (!fonts) {
            return std::nullopt;
        }
    }
    for (const FcPattern* font : std::span(fonts->fonts, static_cast<size_t>(fonts->nfont))) {
        // A plain face must also have outlines, which rules out bitmap fonts. A colour face may
        // consist of pictures alone.
        if (flagOf(font, FC_COLOR) == color && (color || flagOf(font, FC_OUTLINE)) && hasAll(font, characters)) {
            return locationOf(font);
        }
    }
    return std::nullopt;
}

}  // namespace tervyn
