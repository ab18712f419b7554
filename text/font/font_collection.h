#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "text/font/system_fonts.h"
#include "text/font/typeface.h"

namespace tervyn {

using TypefaceRef = std::shared_ptr<const Typeface>;

// Finds typefaces: registered files first, then the fonts of the font folders, then the system's. Every answer is
// kept. Any thread.
class FontCollection {
public:
    explicit FontCollection(std::vector<std::filesystem::path> fontFolders);

    // Whether anything exists at `name`, which is absolute or relative to a font folder.
    bool fontFileExists(const std::string& name) const { return findFile(name).has_value(); }
    // Makes the font file `name` the face of `family`. A file that holds no font is ignored.
    void addFontFromFile(const std::string& name, const std::string& family);

    // An empty or unknown family gives the default font. Null only on a system without fonts.
    TypefaceRef typefaceFor(const std::string& family);
    // The face that draws a grapheme cluster: `primary` unless it lacks a character or the cluster is an emoji.
    TypefaceRef typefaceForCluster(const TypefaceRef& primary, std::u32string_view cluster);

private:
    std::optional<std::filesystem::path> findFile(const std::string& name) const;
    TypefaceRef open(const std::optional<FontLocation>& location);
    TypefaceRef fallback(std::u32string_view cluster, bool color);

    const std::vector<std::filesystem::path> fontFolders_;
    std::mutex mutex_;
    SystemFonts systemFonts_;
    std::map<FontLocation, TypefaceRef> byLocation_;
    std::map<std::string, TypefaceRef> byFamily_;
    std::map<std::pair<std::u32string, bool>, TypefaceRef> fallbacks_;
};

// The process's collection, over "resource/font" in the current directory and beside the library.
std::shared_ptr<FontCollection> EnsureFontCollection();

// The family to ask for when a style names `font`: a font file is registered under a family of its own, a path to
// nothing gives the empty family, and any other text is a family already.
std::string RegisterFontFile(FontCollection& collection, const std::string& font);

}  // namespace tervyn
