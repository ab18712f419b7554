#pragma once

#include <array>

#include "render/node/sprite.h"
#include "script/label_anim_interface.h"

namespace tervyn {

struct LabelGlyphEntry;

// One letter of a label, as a sprite that scripts can move. It draws nothing itself: the label takes its quad.
class LabelLetter final : public Sprite, public qjs::CharAnimInterface {
public:
    static AutoPtr<LabelLetter> create();

    std::string description() const override;
    void setVisible(bool visible) override;
    void updateTransform() override;
    void updateColor() override;

    // Takes the place and image of the entry's rectangle `position`, and becomes opaque.
    void setLetterFromEntry(const LabelGlyphEntry& entry, size_t position);
    // Follows the entry's image to its present place in the atlas.
    void updateTextureRect(const LabelGlyphEntry& entry, size_t position);
    // Undoes all that scripts have set.
    void resetAnimation();

    bool isWritingEnabled() const { return writingEnabled_; }
    float writingProgress() const { return writingProgress_; }

    void selectTransformSet(int32_t index) override;
    const Rect& original() const override { return worldBox_; }
    const Rect& originalLocal() const override { return localBox_; }
    void setPosition(float x, float y, float z) override { animate(currentSet().position, {x, y, z}); }
    void setScale(float x, float y, float z) override { animate(currentSet().scale, {x, y, z}); }
    void setRotation(float x, float y, float z) override { animate(currentSet().rotation, {x, y, z}); }
    void setAnchorPoint(float x, float y) override { animate(currentSet().anchor, {x, y}); }
    void setAlpha(float alpha) override;
    void setKokOffset(float offset, TextDirection direction) override;
    void setWriting(bool enabled, float progress) override;
    void setKokConfig(const TextBaseConfig*) override {}
    void setTextConfig(const TextBaseConfig*) override {}

private:
    struct TransformSet {
        Vec3 position;
        Vec3 rotation;
        Vec3 scale{1, 1, 1};
        Vec2 anchor{0.5f, 0.5f};

        bool operator==(const TransformSet&) const = default;
    };

    template <typename Value>
    void animate(Value& field, const Value& value) {
        if (field != value) {
            field = value;
            setDirty(true);
        }
    }

    TransformSet& currentSet() { return transformSets_[transformSetIndex_]; }
    Mat4 matrixOf(const TransformSet& set) const;
    void updateBoxes();

    std::array<TransformSet, 3> transformSets_;
    size_t transformSetIndex_ = 0;
    Rect worldBox_;
    Rect localBox_;
    bool upright_ = false;
    bool turned_ = false;  // By the layout; the slant of italics does not count.
    bool writingEnabled_ = false;
    float writingProgress_ = 0;
};

}  // namespace tervyn
