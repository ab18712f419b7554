#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/gl/texture_2d.h"
#include "render/gl/vertex_types.h"

namespace tervyn {

// A growable array of quads over one texture, with the indices that a quad program needs to draw them. Growing moves
// both arrays. Instantiated for V3F_C4B_T2F_Quad and V2F_C4B_T2F_Quad.
template <typename Quad>
class TextureAtlasBase : public RefCountedObject {
public:
    // Starts afresh with zeroed quads and no texture. False when memory runs out.
    bool initWithCapacity(size_t capacity);

    // Only grows. False, with the atlas unchanged, when memory runs out.
    bool resizeCapacity(size_t capacity);

    // Grows by thirds until the index is a slot and one more quad fits.
    bool makeRoomFor(size_t index);

    // Moves the quads from the index on up by one slot. False when makeRoomFor was needed first.
    bool insertQuad(const Quad& quad, size_t index);

    // Overwrites a slot and counts every slot up to it as used. An index beyond the capacity is ignored.
    void updateQuad(const Quad& quad, size_t index);

    virtual std::string description() const;
    virtual size_t getTotalQuads() const { return totalQuads_; }
    virtual Quad* getQuads() { return quads_.data(); }

    // Limited to the capacity.
    void setTotalQuads(size_t count);
    size_t getCapacity() const { return quads_.size(); }

    // Six for each quad, up to kMaxQuadsPerBatch quads.
    const uint16_t* getIndices() const { return indices_.data(); }

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(AutoPtr<Texture2D> texture) { texture_ = std::move(texture); }

    // Set by every change of the quads; whoever uploads them may clear it.
    bool isDirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }

private:
    void setupIndices();

    std::vector<Quad> quads_;
    std::vector<uint16_t> indices_;
    size_t totalQuads_ = 0;
    AutoPtr<Texture2D> texture_;
    bool dirty_ = false;
};

extern template class TextureAtlasBase<V3F_C4B_T2F_Quad>;
extern template class TextureAtlasBase<V2F_C4B_T2F_Quad>;

class TextureAtlas : public TextureAtlasBase<V3F_C4B_T2F_Quad> {
public:
    // Empty when memory runs out.
    static AutoPtr<TextureAtlas> create(size_t capacity);
};

}  // namespace tervyn
