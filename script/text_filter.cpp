/*
 * Carries what a script sets on a label and its letters over to the label's nodes. bindLabel
 * stores the label, matches the number of letter objects to it and reads their rectangles; the
 * script then changes those objects, and apply pushes them to the nodes. With mergeRender the
 * letters are left out and the base filter handles the label as one picture. The label can be gone
 * between frames, so the getters that scripts call fall back to a neutral value without one.
 */
#include "script/text_filter.h"

#include "platform/files.h"
#include "platform/text.h"

namespace tervyn::qjs {
namespace {

// The pointer leads into the shared config and is no copy, so it holds only as long as that config
// lives.
const TextBaseConfig* recordOf(const std::shared_ptr<TextBaseConfigJs>& config) {
    return config ? &config->record : nullptr;
}

}  // namespace

// The vectors are replaced, not overwritten. The rectangles and the two style configs are left as
// they are.
void CharJs::reset() {
    position = newVector(0, 0, 0);
    scale = newVector(1, 1, 1);
    rotate = newVector(0, 0, 0);
    anchorPoint = newVector(0.5f, 0.5f);
    alpha = 1;
    kokOffset = 1;
    writingEnabled = false;
    writingProgress = 0;
}

// Tabs and line breaks do not count, only the plain, the no-break and the ideographic space.
bool CharJs::isSpace() const {
    return code == U' ' || code == U'\u00A0' || code == U'\u3000';
}

// Gives null while writing is off, when the filter or its label is gone, or when the label reports
// no point. The locked pointer keeps the filter alive during the call, and the label is tested
// before it is asked.
std::shared_ptr<Vector2> CharJs::getWritingTouchPoint() {
    const std::shared_ptr<TextFilter> owner = filter.lock();
    LabelAnimInterface* label = owner ? owner->label() : nullptr;
    Vec2 point;
    if (!writingEnabled || label == nullptr || !label->writingTouchPoint(index, writingProgress, point)) return nullptr;
    if (!touchPoint) touchPoint = newVector(0, 0);
    touchPoint->set(point.x, point.y);
    return touchPoint;
}

bool TextFilter::bindLabel(LabelAnimInterface* label) {
    label_ = label;
    const int32_t count = label != nullptr ? label->letterCount() : 0;
    const bool rebuild = count != getCharsSize();
    if (rebuild) rebuildChars(count);
    // Runs even when the letters are kept, because the layout can change while their number stays
    // the same.
    refreshCharRects();
    return rebuild;
}

void TextFilter::rebuildChars(int32_t count) {
    // A script may still hold old letters. They live on through their shared pointers, but apply
    // no longer pushes them.
    chars_.clear();
    for (int32_t index = 0; index < count; ++index) {
        CharJs& letter = *chars_.emplace_back(std::make_shared<CharJs>());
        letter.code = getCharCode(index);
        letter.index = index;
        // This stays empty unless a shared_ptr already owns the filter, so the filter must be
        // created as a shared object before a label is bound.
        letter.filter = weak_from_this();
        letter.reset();
    }
}

// The label is used without a test: when there is none, bindLabel has just brought the number of
// letters to zero, and the loop does not run.
void TextFilter::refreshCharRects() {
    for (const auto& letter : chars_) {
        letter->covered = label_->letterDrawsNothing(letter->index);
        // A letter without a node keeps the rectangles it had.
        if (CharAnimInterface* node = label_->letterAt(letter->index)) {
            letter->original->update(node->original());
            letter->originalLocal->update(node->originalLocal());
        }
    }
}

std::shared_ptr<CharJs> TextFilter::getChar(int32_t index) const {
    return index >= 0 && index < getCharsSize() ? chars_[index] : nullptr;
}

int32_t TextFilter::getCharCode(int32_t index) const {
    return label_ != nullptr ? static_cast<int32_t>(label_->charCodeAt(index)) : 0;
}

int32_t TextFilter::getTextDirection() const {
    return label_ != nullptr ? static_cast<int32_t>(label_->textDirection()) : 0;
}

float TextFilter::getScale() const {
    return label_ != nullptr ? label_->nodeScale() : 1;
}

void TextFilter::setKokConfig(const std::shared_ptr<TextBaseConfigJs>& config) {
    if (label_ == nullptr) return;
    TextDiffConfig& diff = config->record.diff;
    // The resolved path is written back into the script's own config, so the same config may come
    // in again with a path that is already resolved.
    if (diff.valid()) diff.imagePath = resolveImagePath(diff.imagePath);
    label_->setTextBaseConfig(&config->record);
}

// A path that was resolved before stays as it is, and one that leads out of the package names no image.
std::string TextFilter::resolveImagePath(const std::string& path) const {
    const tervyn::Value root = getConfiguration(std::string(kScriptRootPathKey));
    const auto* folder = root.getIf<std::string>();
    if (folder == nullptr || folder->empty()) return path;
    // Cutting off a leading folder makes both forms of a path equal: with the folder "/p/",
    // "a.png" and "/p/a.png" both hand "a.png" to pathInside. Without a configured folder the path
    // has already been returned unchanged.
    const size_t prefix = path.starts_with(*folder) ? folder->size() : 0;
    return pathInside(*folder, path.substr(prefix)).value_or(std::string());
}

std::string TextFilter::description() const {
    return formatText("%s,len:%d", NormalFilter::description().c_str(), getCharsSize());
}

void TextFilter::apply(const Value& scriptObject) {
    if (host() == nullptr || label_ == nullptr) return;
    label_->setMergeRender(mergeRender);
    if (kokEnabled) label_->setKokEnabled(true);

    // Alpha is read from the script's object, and a script that has not set it gets an opaque
    // label.
    const float alpha = scriptObject.has("alpha") ? scriptObject.get("alpha").toFloat() : 1;
    // A merged label gets a plain matrix, since its finished picture is moved later; labelMatrix
    // here would move it twice.
    label_->setTransform(mergeRender ? Matrix3{} : labelMatrix(), alpha,
                         useStickerTransform_ ? LabelAnimInterface::kStickerTransform : 0);
    if (mergeRender) {
        NormalFilter::apply(scriptObject);
        return;
    }
    for (const auto& letter : chars_) {
        if (CharAnimInterface* node = label_->letterAt(letter->index)) pushChar(*letter, *node);
    }
}

Matrix3 TextFilter::labelMatrix() const {
    if (transform() == nullptr) return {};
    // Without the sticker transform the rectangle starts at the origin, so the pivot is relative
    // to the label. For a mirrored rectangle at 100, 50 of 200 x 80 and an anchor of 0.5, 0.5, the
    // pivot is 200, 90 with the sticker transform and 100, 40 without.
    const Rect rect = composeContext().textureRect->mirrored();
    return transform()->targetMatrix(useStickerTransform_ ? rect : Rect{0, 0, rect.width, rect.height},
                                     *composeContext().screenSize);
}

void TextFilter::pushChar(const CharJs& letter, CharAnimInterface& node) const {
    const Vector2& screen = *composeContext().screenSize;
    node.selectTransformSet(composeContext().letterTransformSet);
    node.setAlpha(letter.alpha);
    if (kokEnabled) node.setKokOffset(letter.kokOffset, label_->textDirection());
    node.setWriting(letter.writingEnabled, letter.writingProgress);
    node.setAnchorPoint(letter.anchorPoint->x, letter.anchorPoint->y);
    node.setRotation(letter.rotate->x, letter.rotate->y, letter.rotate->z);
    // On a screen of 1000 x 500 a position of 0.1, 0.2 is handed on as 100, 100. The depth is not
    // scaled.
    node.setPosition(letter.position->x * screen.x, letter.position->y * screen.y, letter.position->z);
    node.setScale(letter.scale->x, letter.scale->y, letter.scale->z);
    node.setKokConfig(recordOf(letter.kokConfig));
    node.setTextConfig(recordOf(letter.textConfig));
}

}  // namespace tervyn::qjs
