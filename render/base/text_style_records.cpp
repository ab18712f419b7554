/*
 * Resets, compares and copies the text style records. A style's comparison descends through its
 * gradients, image and shadow, and a shadow stands for its whole chain: copying, comparing,
 * resetting and destroying one walk every node in a loop.
 */
#include "render/base/text_style_records.h"

#include "render/base/float_compare.h"

namespace tervyn {
namespace {

// Chains come from files and can be of any length, so they are never walked by recursion.
void dropChain(std::unique_ptr<TextEffectShadow>& head) {
    while (head) {
        // The next node is detached before the old head is deleted, so the destructor of the old
        // head finds an empty chain and does not recurse.
        head = std::move(head->next);
    }
}

}  // namespace

void FontShadow::reset() {
    *this = {.color = {0, 0, 0, 255}};
}

// Only the radius tolerates a rounding error; angle and distance must match exactly.
bool FontShadow::operator==(const FontShadow& other) const {
    return enabled == other.enabled && color == other.color && withinEpsilon(radius, other.radius) &&
           angle == other.angle && distance == other.distance;
}

bool TextGradientStop::operator==(const TextGradientStop& other) const {
    return color == other.color && withinEpsilon(position, other.position);
}

void TextGradient::reset() {
    *this = {};
    angleVector = kTopToBottom;
}

bool TextGradient::operator==(const TextGradient& other) const {
    return stops == other.stops && mode == other.mode && angleVector == other.angleVector &&
           withinEpsilon(width, other.width);
}

bool TextDiffConfig::operator==(const TextDiffConfig& other) const {
    return imagePath == other.imagePath && scale == other.scale && level == other.level &&
           allLetters == other.allLetters && withinEpsilon(alpha, other.alpha);
}

// Copies node by node into the existing chain, reusing its nodes and adding those it lacks. The
// copy constructor relies on this too, starting with no `next`.
TextEffectShadow& TextEffectShadow::operator=(const TextEffectShadow& other) {
    TextEffectShadow* to = this;
    for (const TextEffectShadow* from = &other; from; from = from->next.get(), to = to->next.get()) {
        // Copies the base part alone; assigning the whole node would start this operator again.
        static_cast<FontShadow&>(*to) = *from;
        to->fill = from->fill;
        to->strokes = from->strokes;
        to->diffConfig = from->diffConfig;
        if (!from->next) {
            // Nodes left over from a longer chain go: assigning two shadows to a chain of three
            // drops the third.
            dropChain(to->next);
            break;
        }
        if (!to->next) {
            to->next = std::make_unique<TextEffectShadow>();
        }
    }
    return *this;
}

TextEffectShadow::~TextEffectShadow() {
    dropChain(next);
}

void TextEffectShadow::reset() {
    dropChain(next);
    FontShadow::reset();
    fill.reset();
    strokes.clear();
    diffConfig = {};
}

bool TextEffectShadow::operator==(const TextEffectShadow& other) const {
    const TextEffectShadow* a = this;
    const TextEffectShadow* b = &other;
    for (; a && b; a = a->next.get(), b = b->next.get()) {
        // The qualified call compares the base part only; a plain == would walk the rest of the
        // chain at each node.
        if (!a->FontShadow::operator==(*b) || a->fill != b->fill || a->strokes != b->strokes ||
            a->diffConfig != b->diffConfig) {
            return false;
        }
    }
    // Equal only if both chains ended together, so a chain of two differs from one of three with
    // the same beginning.
    return !a && !b;
}

bool TextStyleDesc::operator==(const TextStyleDesc& other) const {
    return fill == other.fill && strokes == other.strokes && diffConfig == other.diffConfig && shadow == other.shadow &&
           texturePath == other.texturePath && withinEpsilon(textureScale, other.textureScale) &&
           withinEpsilon(textureAlpha, other.textureAlpha) && withinEpsilon(cellSize.width, other.cellSize.width) &&
           withinEpsilon(cellSize.height, other.cellSize.height);
}

const TextStyleDesc& DefaultTextStyleDesc() {
    // Built on the first call and shared by all callers.
    static const TextStyleDesc description;
    return description;
}

void TextBaseConfig::setDefaults() {
    color = {0, 0, 255, 255};
    outlineColor = shadowColor = {};
    shadowRadius = shadowAngle = shadowDistance = 0;
    diff = {};
}

}  // namespace tervyn
