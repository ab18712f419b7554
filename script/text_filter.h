#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/label_anim_interface.h"
#include "script/normal_filter.h"
#include "script/text_config.h"

namespace tervyn::qjs {

class TextFilter;

// One letter of the bound label. A script's changes reach the letter's node at the next apply.
struct CharJs {
    // Vectors that a script read earlier no longer belong to the letter afterwards.
    void reset();
    bool isSpace() const;
    bool drawsNothing() const { return covered; }
    // The pen's position at `writingProgress`; every call gives the same vector.
    std::shared_ptr<Vector2> getWritingTouchPoint();

    int32_t code = 0;
    std::shared_ptr<Vector3> position;  // x and y in fractions of the screen
    std::shared_ptr<Vector3> scale;
    std::shared_ptr<Vector3> rotate;  // degrees
    std::shared_ptr<Vector2> anchorPoint;
    float alpha = 1;
    float kokOffset = 1;  // the fraction of the letter that the kok style covers
    std::shared_ptr<RectJs> original = std::make_shared<RectJs>(Rect{});
    std::shared_ptr<RectJs> originalLocal = std::make_shared<RectJs>(Rect{});
    bool writingEnabled = false;
    float writingProgress = 0;
    int32_t index = 0;
    bool covered = false;  // Its ink is drawn by another letter's glyph.
    std::shared_ptr<Vector2> touchPoint;
    std::weak_ptr<TextFilter> filter;
    std::shared_ptr<TextBaseConfigJs> kokConfig;
    std::shared_ptr<TextBaseConfigJs> textConfig;
};

// The filter named "text": it animates a label as a whole and letter by letter. "Kok" is a second text
// style that the label draws over the start of each letter, as in karaoke.
class TextFilter final : public NormalFilter, public std::enable_shared_from_this<TextFilter> {
public:
    explicit TextFilter(std::shared_ptr<ComposeContext> composeContext)
        : NormalFilter(std::move(composeContext), std::string(kTextFilterName)) {}

    // The label is not owned. The letters are kept while their number stays; true when they were rebuilt.
    bool bindLabel(LabelAnimInterface* label);
    void unbindLabel() { label_ = nullptr; }
    LabelAnimInterface* label() const { return label_; }

    std::shared_ptr<CharJs> getChar(int32_t index) const;
    int32_t getCharCode(int32_t index) const;
    int32_t getCharsSize() const { return static_cast<int32_t>(chars_.size()); }
    int32_t getTextDirection() const;
    float getScale() const;
    void setKokConfig(const std::shared_ptr<TextBaseConfigJs>& config);
    void setUseStickerTransform(bool use) { useStickerTransform_ = use; }

    std::string description() const override;
    void apply(const Value& scriptObject) override;

    // The label is drawn as one picture, which the effect's program then moves.
    bool mergeRender = false;
    bool kokEnabled = false;

private:
    void rebuildChars(int32_t count);
    void refreshCharRects();
    std::string resolveImagePath(const std::string& path) const;
    Matrix3 labelMatrix() const;
    void pushChar(const CharJs& letter, CharAnimInterface& node) const;

    bool useStickerTransform_ = false;
    std::vector<std::shared_ptr<CharJs>> chars_;
    LabelAnimInterface* label_ = nullptr;
};

}  // namespace tervyn::qjs
