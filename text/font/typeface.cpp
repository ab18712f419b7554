/*
 * Opens a font face twice, with HarfBuzz for shaping and with FreeType for drawing, and turns its
 * glyphs into outlines or colour pictures. `open` checks the path and `load` does the rest,
 * choosing the picture size before any glyph is read. Afterwards the state that changes is the
 * face's glyph slot and the shape cache, both used under the library's lock. `loadPicture` fills
 * the slot, and `loadShape` and `colorPicture` must read it before the next load overwrites it.
 * Shapes are cached; pictures are rendered anew for each request.
 */
#include "text/font/typeface.h"

#include <ft2build.h>
#include <hb-ot.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <span>

#include "text/font/font_library.h"
#include "text/unicode/character_class.h"

namespace tervyn {
namespace {

// Pixels to the em at which layered colour glyphs are flattened into pictures.
constexpr FT_UInt kLayeredGlyphSize = 162;

// Atomic because typefaces may be opened on several threads at once.
std::atomic<uint32_t> nextTypefaceId{1};

// Handed to FreeType's callbacks as their user pointer, since C callbacks cannot capture anything.
struct OutlineReader {
    Path path;
    float scale;

    Vec2 map(const FT_Vector* point) const {
        // Font coordinates have y up and paths have y down. At 2048 units to the em, the point
        // (1024, 512) becomes (0.5, -0.25).
        return {static_cast<float>(point->x) * scale, static_cast<float>(-point->y) * scale};
    }
};

// The callbacks return 0 to let FreeType go on. If it stops with an error, the result is an empty
// path and not the part read so far.
Path toPath(FT_Outline& outline, float scale) {
    using Point = const FT_Vector*;
    FT_Outline_Funcs steps{};
    steps.move_to = [](Point to, void* user) {
        auto& reader = *static_cast<OutlineReader*>(user);
        reader.path.moveTo(reader.map(to));
        return 0;
    };
    steps.line_to = [](Point to, void* user) {
        auto& reader = *static_cast<OutlineReader*>(user);
        reader.path.lineTo(reader.map(to));
        return 0;
    };
    steps.conic_to = [](Point control, Point to, void* user) {
        auto& reader = *static_cast<OutlineReader*>(user);
        reader.path.quadTo(reader.map(control), reader.map(to));
        return 0;
    };
    steps.cubic_to = [](Point first, Point second, Point to, void* user) {
        auto& reader = *static_cast<OutlineReader*>(user);
        reader.path.cubicTo(reader.map(first), reader.map(second), reader.map(to));
        return 0;
    };
    OutlineReader reader{{}, scale};
    return FT_Outline_Decompose(&outline, &steps, &reader) == FT_Err_Ok ? std::move(reader.path) : Path{};
}

// The control box encloses curve control points as well, so it can be larger than the ink but does
// not cut it off. Flipping y makes the font's yMax the top edge.
Rect inkBounds(FT_Outline& outline, float scale) {
    FT_BBox box{};
    FT_Outline_Get_CBox(&outline, &box);
    return Rect::fromEdges(static_cast<float>(box.xMin) * scale, static_cast<float>(-box.yMax) * scale,
                           static_cast<float>(box.xMax) * scale, static_cast<float>(-box.yMin) * scale);
}

// The font holds a reference to the face and the face one to the file, so both local references
// can be dropped at once. Being immutable lets the font be shared between threads. An unreadable
// file gives an empty face, not null, which `load` detects by its glyph count.
hb_font_t* createShapingFont(const std::string& path, int faceIndex) {
    hb_blob_t* file = hb_blob_create_from_file(path.c_str());
    hb_face_t* face = hb_face_create(file, static_cast<unsigned>(faceIndex));
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(file);
    hb_font_make_immutable(font);
    return font;
}

}  // namespace

std::shared_ptr<Typeface> Typeface::open(const std::string& path, int faceIndex) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    // The constructor is private, out of reach of `make_shared`. When loading fails, the
    // destructor releases whatever had been opened.
    std::shared_ptr<Typeface> typeface(new Typeface);
    return typeface->load(path, faceIndex) ? typeface : nullptr;
}

Typeface::Typeface() : library_(FontLibrary::shared()), id_(nextTypefaceId++) {}

// The lock is a local, so it is released before the members are destroyed and `library_` is still
// there to unlock. Both release calls accept null, which a load that stopped early can leave
// behind.
Typeface::~Typeface() {
    const auto lock = library_->lock();
    hb_font_destroy(shapingFont_);
    FT_Done_Face(face_);
}

// The mutex is not recursive. The private helpers called from here on take no lock themselves and
// rely on their caller to hold it.
bool Typeface::load(const std::string& path, int faceIndex) {
    const auto lock = library_->lock();
    if (FT_New_Face(library_->handle(), path.c_str(), faceIndex, &face_) != FT_Err_Ok) {
        return false;
    }
    shapingFont_ = createShapingFont(path, faceIndex);
    if (hb_face_get_glyph_count(hb_font_get_face(shapingFont_)) == 0) {
        return false;
    }
    familyName_ = face_->family_name ? face_->family_name : "";
    // The size is chosen for colour fonts alone; outlines are read in font units and need none.
    hasColorGlyphs_ = FT_HAS_COLOR(face_) && selectPictureSize();
    readMetrics();
    // Refuses a font that has neither usable colour glyphs nor outlines, such as one made of
    // monochrome bitmaps.
    return hasColorGlyphs_ || FT_IS_SCALABLE(face_);
}

void Typeface::readMetrics() {
    // Set first because the metrics below are divided by it. An ascender of 1536 at 2048 units to
    // the em becomes 0.75.
    unitsPerEm_ = static_cast<float>(hb_face_get_upem(hb_font_get_face(shapingFont_)));
    hb_font_extents_t extents{};
    hb_font_get_extents_for_direction(shapingFont_, HB_DIRECTION_LTR, &extents);
    hb_position_t thickness = 0;
    hb_ot_metrics_get_position(shapingFont_, HB_OT_METRICS_TAG_UNDERLINE_SIZE, &thickness);
    metrics_ = {static_cast<float>(extents.ascender) / unitsPerEm_,
                static_cast<float>(-extents.descender) / unitsPerEm_,
                static_cast<float>(std::max(thickness, 0)) / unitsPerEm_};
}

// Fonts with ready-made bitmaps offer fixed sizes, and the largest one keeps the most detail.
// Others are rendered at a size set here.
bool Typeface::selectPictureSize() {
    if (!FT_HAS_FIXED_SIZES(face_)) {
        return FT_Set_Pixel_Sizes(face_, 0, kLayeredGlyphSize) == FT_Err_Ok;
    }
    const std::span sizes(face_->available_sizes, static_cast<size_t>(face_->num_fixed_sizes));
    const auto largest = std::ranges::max_element(sizes, {}, &FT_Bitmap_Size::y_ppem);
    // `loadShape` divides by this value, so a size of zero must be refused.
    return FT_Select_Size(face_, static_cast<FT_Int>(largest - sizes.begin())) == FT_Err_Ok &&
           face_->size->metrics.y_ppem > 0;
}

bool Typeface::hasGlyph(char32_t codePoint) const {
    const auto lock = library_->lock();
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(shapingFont_, codePoint, &glyph);
}

// Takes no lock, because `hasGlyph` does so for each code point and a second lock on the same
// thread would hang. An empty cluster counts as covered.
bool Typeface::covers(std::u32string_view cluster) const {
    return std::ranges::all_of(cluster,
                               [&](char32_t codePoint) { return isIgnorable(codePoint) || hasGlyph(codePoint); });
}

// The reference stays valid after the lock is released: entries are not erased, and an unordered
// map does not move its elements when it grows. A glyph that could not be loaded is kept as an
// empty shape and not tried again.
const GlyphShape& Typeface::shape(GlyphId glyph) const {
    const auto lock = library_->lock();
    auto known = shapes_.find(glyph);
    if (known == shapes_.end()) {
        known = shapes_.emplace(glyph, loadShape(glyph)).first;
    }
    return known->second;
}

// The caller must hold the lock. A colour font can also contain plain glyphs, which render in
// another pixel mode and are rejected here. A positive pitch means that rows run from the top
// down, as `colorPicture` copies them.
bool Typeface::loadPicture(GlyphId glyph) const {
    return hasColorGlyphs_ &&
           FT_Load_Glyph(face_, glyph, FT_LOAD_COLOR | FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == FT_Err_Ok &&
           face_->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA && face_->glyph->bitmap.pitch > 0;
}

GlyphShape Typeface::loadShape(GlyphId glyph) const {
    GlyphShape shape;
    FT_GlyphSlotRec& slot = *face_->glyph;
    if (loadPicture(glyph)) {
        // Converts picture pixels to ems. At 100 pixels to the em, a bitmap 120 wide whose top is
        // 90 above the baseline gets a width of 1.2 and a y of -0.9.
        const float scale = 1.0f / face_->size->metrics.y_ppem;
        shape.bounds = {static_cast<float>(slot.bitmap_left) * scale, static_cast<float>(-slot.bitmap_top) * scale,
                        static_cast<float>(slot.bitmap.width) * scale, static_cast<float>(slot.bitmap.rows) * scale};
        shape.isColor = true;
    } else if (FT_IS_SCALABLE(face_) && FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE) == FT_Err_Ok &&
               slot.format == FT_GLYPH_FORMAT_OUTLINE) {
        // Coordinates loaded without scaling are in font units, hence the division. Glyphs of a
        // colour font that have no picture come here too.
        shape.bounds = inkBounds(slot.outline, 1 / unitsPerEm_);
        shape.outline = toPath(slot.outline, 1 / unitsPerEm_);
    }
    return shape;
}

Raster Typeface::colorPicture(GlyphId glyph) const {
    const auto lock = library_->lock();
    if (!loadPicture(glyph)) {
        return {};
    }
    const FT_Bitmap& source = face_->glyph->bitmap;
    Raster picture(static_cast<int>(source.width), static_cast<int>(source.rows), Raster::kColorChannels);
    for (int y = 0; y < picture.height; ++y) {
        // FreeType may pad its rows while the raster's are packed, so the source advances by its
        // pitch.
        std::memcpy(picture.row(y), source.buffer + static_cast<ptrdiff_t>(y) * source.pitch, picture.rowBytes());
    }
    return picture;
}

}  // namespace tervyn
