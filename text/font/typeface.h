#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/base/geometry.h"
#include "render/base/path.h"
#include "text/font/raster.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace tervyn {

class FontLibrary;

using GlyphId = uint32_t;

// Distances from the baseline in ems, all positive.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float underlineThickness = 0;  // 0 when the font gives none.
};

// What a glyph draws: an outline, a colour picture, or nothing. In ems from the glyph's origin, y down.
struct GlyphShape {
    Rect bounds;
    Path outline;
    bool isColor = false;
};

// One face of a font file, unhinted and so the same at every size. Any thread.
class Typeface {
public:
    // Null unless the file holds a font that can be shaped and drawn.
    static std::shared_ptr<Typeface> open(const std::string& path, int faceIndex = 0);
    ~Typeface();

    // Unique in the process.
    uint32_t id() const { return id_; }
    const std::string& familyName() const { return familyName_; }
    const FontMetrics& metrics() const { return metrics_; }
    bool hasColorGlyphs() const { return hasColorGlyphs_; }

    bool hasGlyph(char32_t codePoint) const;
    // Whether there is a glyph for each character that needs one.
    bool covers(std::u32string_view cluster) const;

    // An immutable shaping font whose positions are `unitsPerEm()` to the em.
    hb_font_t* shapingFont() const { return shapingFont_; }
    float unitsPerEm() const { return unitsPerEm_; }

    // Kept for the life of the typeface.
    const GlyphShape& shape(GlyphId glyph) const;
    // The picture that fills a colour glyph's bounds.
    Raster colorPicture(GlyphId glyph) const;

private:
    Typeface();
    bool load(const std::string& path, int faceIndex);
    void readMetrics();
    bool selectPictureSize();
    bool loadPicture(GlyphId glyph) const;
    GlyphShape loadShape(GlyphId glyph) const;

    std::shared_ptr<FontLibrary> library_;
    uint32_t id_;
    FT_FaceRec_* face_ = nullptr;  // Guarded by the library's lock, as is `shapes_`.
    hb_font_t* shapingFont_ = nullptr;
    std::string familyName_;
    FontMetrics metrics_;
    float unitsPerEm_ = 1;
    bool hasColorGlyphs_ = false;
    mutable std::unordered_map<GlyphId, GlyphShape> shapes_;
};

}  // namespace tervyn
