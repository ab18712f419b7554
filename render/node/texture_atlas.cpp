/*
 * Stores quads in one array and builds the 16-bit indices that draw them. The length of quads_ is
 * the capacity, while totalQuads_ counts the slots in use from the front. Inserting never grows
 * the array, so callers run makeRoomFor first.
 */
#include "render/node/texture_atlas.h"

#include <algorithm>
#include <exception>

#include "render/base/log_print.h"
#include "render/base/string_format.h"

namespace tervyn {

template <typename Quad>
bool TextureAtlasBase<Quad>::initWithCapacity(size_t capacity) {
    // Emptying both arrays first makes resizeCapacity fill each slot with a zeroed quad and build
    // the indices from the start.
    quads_.clear();
    indices_.clear();
    totalQuads_ = 0;
    texture_.reset();
    dirty_ = true;
    return resizeCapacity(capacity);
}

template <typename Quad>
bool TextureAtlasBase<Quad>::resizeCapacity(size_t capacity) {
    if (capacity <= quads_.size()) return true;
    try {
        // Reserving before the resize means that setupIndices can append without allocating, so a
        // lack of memory shows up here, before the capacity has changed.
        indices_.reserve(std::min(capacity, kMaxQuadsPerBatch) * kIndicesPerQuad);
        quads_.resize(capacity);
    } catch (const std::exception&) {
        LogPrint(Severity::Debug, kLogTag, "TextureAtlas: not enough memory");
        return false;
    }
    setupIndices();
    dirty_ = true;
    return true;
}

template <typename Quad>
bool TextureAtlasBase<Quad>::makeRoomFor(size_t index) {
    // The slot that must exist after one more insertion. For index 3 in an empty atlas without
    // capacity, the steps are 0, 1, 2, 4; the added 4 lets growth start from zero.
    const size_t lastSlot = std::max(index, totalQuads_);
    size_t capacity = quads_.size();
    while (capacity <= lastSlot && capacity <= quads_.max_size()) capacity = (capacity * 4 + 4) / 3;
    if (resizeCapacity(capacity)) return true;
    LogPrint(Severity::Warning, kLogTag, "WARNING: Not enough memory to resize the atlas");
    return false;
}

template <typename Quad>
bool TextureAtlasBase<Quad>::insertQuad(const Quad& quad, size_t index) {
    if (std::max(index, totalQuads_) >= quads_.size()) {
        LogPrint(Severity::Warning, kLogTag, "insertQuad: invalid index");
        return false;
    }
    Quad* slots = quads_.data();
    // The ranges overlap, so copying starts at the end: with three quads and index 1, slot 2 moves
    // to 3, then 1 to 2.
    if (index < totalQuads_) std::copy_backward(slots + index, slots + totalQuads_, slots + totalQuads_ + 1);
    slots[index] = quad;
    ++totalQuads_;
    dirty_ = true;
    return true;
}

template <typename Quad>
void TextureAtlasBase<Quad>::updateQuad(const Quad& quad, size_t index) {
    if (index >= quads_.size()) return;
    quads_[index] = quad;
    totalQuads_ = std::max(totalQuads_, index + 1);
    dirty_ = true;
}

template <typename Quad>
std::string TextureAtlasBase<Quad>::description() const {
    return StringFormat("<TextureAtlas | totalQuads = %d>", static_cast<int>(totalQuads_));
}

template <typename Quad>
void TextureAtlasBase<Quad>::setTotalQuads(size_t count) {
    totalQuads_ = std::min(count, quads_.size());
    dirty_ = true;
}

template <typename Quad>
void TextureAtlasBase<Quad>::setupIndices() {
    const size_t indexedQuads = std::min(quads_.size(), kMaxQuadsPerBatch);
    // Continues after the indices already present. With four vertices to a quad, quad 2 starts at
    // vertex 8, and its corners are added to that.
    for (size_t quad = indices_.size() / kIndicesPerQuad; quad < indexedQuads; ++quad) {
        const size_t firstVertex = quad * std::tuple_size_v<Quad>;
        for (const uint16_t corner : kQuadIndices) indices_.push_back(static_cast<uint16_t>(firstVertex + corner));
    }
}

// The member bodies are visible only here, so another quad type needs its own line here.
template class TextureAtlasBase<V3F_C4B_T2F_Quad>;
template class TextureAtlasBase<V2F_C4B_T2F_Quad>;

AutoPtr<TextureAtlas> TextureAtlas::create(size_t capacity) {
    auto atlas = makeRef<TextureAtlas>();
    return atlas->initWithCapacity(capacity) ? atlas : nullptr;
}

}  // namespace tervyn
