/*
 * Keeps one item beside each quad of a texture atlas: append adds both, and fillOtherAttribute
 * then writes letter numbers into the vertices of the quads present by then.
 */
#include "text/passes/label_texture_atlas.h"

#include <atomic>

#include "text/label_log.h"

namespace tervyn {
namespace {

constexpr size_t kInitialCapacity = 30;

std::atomic<int> liveAtlases{0};

}  // namespace

LabelTextureAtlas::LabelTextureAtlas() {
    ++liveAtlases;
    initWithCapacity(kInitialCapacity);
}

LabelTextureAtlas::~LabelTextureAtlas() {
    // Testing the decremented value itself lets just one of several concurrent destructors see
    // zero.
    if (--liveAtlases == 0) {
        LogPrint(Severity::Debug, kLabelLogTag, "LabelTextureAtlas all destroyed");
    }
}

void LabelTextureAtlas::clear() {
    setTexture(nullptr);
    setTotalQuads(0);
    items_.clear();
    range_ = {};
}

void LabelTextureAtlas::append(Sprite& sprite, const QuadItem& item) {
    sprite.insertQuad(this, getTotalQuads());
    // Labels share this atlas, so a sprite that kept its slot would later write over another label's quad.
    sprite.setAtlas(nullptr);
    // Sizing by the quad count keeps items and quads aligned, and adds no item if the count did
    // not grow.
    items_.resize(getTotalQuads(), item);
}

void LabelTextureAtlas::fillOtherAttribute(bool allLetters) {
    for (size_t i = 0; i < quadCount(); ++i) {
        const LetterOrdinals ordinals = items()[i].ordinals.value_or(LetterOrdinals{});
        const auto cell = static_cast<float>(allLetters ? ordinals.visible : ordinals.occurrence);
        for (V3F_C4B_T2F& vertex : quads()[i]) {
            vertex.other = {cell, cell, 1, 1};
        }
    }
}

}  // namespace tervyn
