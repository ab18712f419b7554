/*
 * Decides which typeface draws a family or a character cluster and remembers the answers in maps
 * by location, by family and by needed characters. Every typeface comes through `open`, so
 * families and fallbacks that lead to the same file and face share one object. `open` takes no
 * lock itself: apart from the constructor, its callers hold `mutex_`.
 */
#include "text/font/font_collection.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/system.h"
#include "render/base/string_format.h"
#include "text/style/style_hash.h"
#include "text/unicode/character_class.h"

namespace tervyn {
namespace {

namespace fs = std::filesystem;

constexpr char32_t kTextPresentationSelector = 0xFE0E;

// A folder that is missing or cannot be read gives an empty or shorter list instead of an
// exception. Sorting matters because directory order is unspecified, and the constructor lets the
// first file of a family win.
std::vector<fs::path> sortedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        entries.push_back(entry->path());
    }
    std::ranges::sort(entries);
    return entries;
}

// An emoji followed by U+FE0E asks for its plain text form.
bool wantsColor(std::u32string_view cluster) {
    return isEmojiCluster(cluster) && cluster.find(kTextPresentationSelector) == std::u32string_view::npos;
}

std::vector<fs::path> defaultFontFolders() {
    const fs::path folder = fs::path("resource") / "font";
    std::error_code error;
    return {fs::absolute(folder, error), libraryFolder() / folder};
}

}  // namespace

FontCollection::FontCollection(std::vector<fs::path> fontFolders) : fontFolders_(std::move(fontFolders)) {
    for (const fs::path& folder : fontFolders_) {
        for (const fs::path& file : sortedEntries(folder)) {
            if (const TypefaceRef typeface = open(FontLocation{file}); typeface && !typeface->familyName().empty()) {
                // emplace leaves an existing entry alone, so earlier folders win over later ones.
                byFamily_.emplace(typeface->familyName(), typeface);
            }
        }
    }
}

std::optional<fs::path> FontCollection::findFile(const std::string& name) const {
    const fs::path path(withForwardSlashes(name));
    std::error_code error;
    if (path.is_absolute()) {
        return fs::exists(path, error) ? std::optional(path) : std::nullopt;
    }
    for (const fs::path& folder : fontFolders_) {
        // An empty name would give the folder itself, which exists, and so is ruled out first.
        if (!name.empty() && fs::exists(folder / path, error)) {
            return folder / path;
        }
    }
    return std::nullopt;
}

TypefaceRef FontCollection::open(const std::optional<FontLocation>& location) {
    if (!location) {
        return nullptr;
    }
    TypefaceRef& typeface = byLocation_[*location];
    // A failed open leaves a null entry, so the next call tries the file again.
    if (!typeface) {
        typeface = Typeface::open(location->path, location->faceIndex);
    }
    return typeface;
}

void FontCollection::addFontFromFile(const std::string& name, const std::string& family) {
    if (const std::optional<fs::path> file = findFile(name)) {
        const std::scoped_lock lock(mutex_);
        if (TypefaceRef typeface = open(FontLocation{*file})) {
            // Replaces any face the family already has, unlike the constructor.
            byFamily_[family] = std::move(typeface);
        }
    }
}

// The default font is stored under the requested name, so an unknown family is looked up once. The
// reference survives the calls to `open`, which change only `byLocation_`.
TypefaceRef FontCollection::typefaceFor(const std::string& family) {
    const std::scoped_lock lock(mutex_);
    TypefaceRef& typeface = byFamily_[family];
    if (!typeface) {
        typeface = open(systemFonts_.matchFamily(family));
    }
    if (!typeface) {
        typeface = open(systemFonts_.matchFamily({}));
    }
    return typeface;
}

// Ignorable characters are dropped first, so a face need not have them and clusters that differ
// only in them share an entry. A null answer is kept as well and not asked for again.
TypefaceRef FontCollection::fallback(std::u32string_view cluster, bool color) {
    std::u32string needed(cluster);
    std::erase_if(needed, isIgnorable);
    const std::scoped_lock lock(mutex_);
    const auto [entry, isNew] = fallbacks_.try_emplace({needed, color});
    if (isNew) {
        entry->second = open(systemFonts_.matchCharacters(needed, color));
    }
    return entry->second;
}

// For an emoji that `primary` has only without colour, a colour fallback comes first, then
// `primary`, and a plain fallback only if `primary` lacks it. `primary` must not be null. No lock
// is held here, since `fallback` takes the mutex itself.
TypefaceRef FontCollection::typefaceForCluster(const TypefaceRef& primary, std::u32string_view cluster) {
    const bool color = wantsColor(cluster);
    // A cluster that no one face has whole is drawn by a face that has its first character.
    for (const std::u32string_view part : {cluster, cluster.substr(0, 1)}) {
        const bool primaryCovers = primary->covers(part);
        if (primaryCovers && (!color || primary->hasColorGlyphs())) {
            return primary;
        }
        if (TypefaceRef preferred = fallback(part, color)) {
            return preferred;
        }
        if (primaryCovers) {
            return primary;
        }
        if (TypefaceRef other = fallback(part, !color)) {
            return other;
        }
    }
    return primary;
}

std::shared_ptr<FontCollection> EnsureFontCollection() {
    static const auto collection = std::make_shared<FontCollection>(defaultFontFolders());
    return collection;
}

std::string RegisterFontFile(FontCollection& collection, const std::string& font) {
    if (collection.fontFileExists(font)) {
        // The family depends only on the text of `font`, so registering the same name again gives
        // the same family. It is returned even if the file holds no font; typefaceFor then treats
        // it as unknown.
        std::string family = StringFormat("font_%d", static_cast<int32_t>(StyleHash().add(font).value()));
        collection.addFontFromFile(font, family);
        return family;
    }
    return font.find_first_of("/\\") == std::string::npos ? font : std::string();
}

}  // namespace tervyn
