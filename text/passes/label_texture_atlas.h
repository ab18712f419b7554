#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/node/sprite.h"
#include "render/node/texture_atlas.h"

namespace tervyn {

// Where a letter stands among the others, which picks its cell of an image strip.
struct LetterOrdinals {
    int32_t occurrence = 0;  // Earlier letters with the same character.
    int32_t visible = 0;     // Earlier letters that are not white space.
};

// What the passes know of a quad beyond its vertices.
struct QuadItem {
    std::optional<LetterOrdinals> ordinals;  // Nothing for a quad that is no letter, such as an underline.
    float padding = 0;                       // Texels between the ink's bounds and each of the quad's edges.
};

// Quads `first` up to `end`.
struct QuadRange {
    size_t first = 0;
    size_t end = 0;
};

// The quads of one style on one page of a glyph atlas, for the length of one label draw.
class LabelTextureAtlas final : public TextureAtlas {
public:
    LabelTextureAtlas();
    ~LabelTextureAtlas() override;

    // Keeps the storage and lets go of the page.
    void clear();
    // Appends the sprite's current quad.
    void append(Sprite& sprite, const QuadItem& item);

    // Chooses what `quads` and `items` give.
    void setDrawRange(QuadRange range) { range_ = range; }
    std::span<V3F_C4B_T2F_Quad> quads() { return {getQuads() + range_.first, quadCount()}; }
    size_t quadCount() const { return range_.end - range_.first; }
    std::span<const QuadItem> items() const { return {items_.data() + range_.first, quadCount()}; }

    // Numbers the quads for an image strip: through all letters, or through the repeats of each character.
    void fillOtherAttribute(bool allLetters);

private:
    QuadRange range_;
    std::vector<QuadItem> items_;
};

}  // namespace tervyn
