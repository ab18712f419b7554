#pragma once

#include <cstdint>

#include "render/base/text_style_records.h"

namespace tervyn {

struct StyleDraw;

enum class SubStyleKind : uint8_t { Outline = 1, Shadow, Effect };

// A label is drawn from the highest pass to the lowest. The numbers are also the kinds of the quad programs.
enum class RenderPass : int32_t { ColorGlyphs = 0, Text = 1, Effect = 2, Outline = 4, Shadow = 5 };

// An optional part of a text style that draws a pass of its own.
class LabelSubTextStyleBase {
public:
    virtual ~LabelSubTextStyleBase() = default;

    virtual SubStyleKind kind() const = 0;
    virtual bool equals(const LabelSubTextStyleBase& other) const = 0;
    bool notEquals(const LabelSubTextStyleBase& other) const { return !equals(other); }
    virtual uint32_t hash() const = 0;
    virtual void draw(const StyleDraw& draw, RenderPass pass) const = 0;
    // Whether this sub-style draws the pass of another kind in that one's place.
    virtual bool handlesPass(SubStyleKind) const { return false; }
};

struct OutlineTextStyleConfig final : LabelSubTextStyleBase {
    static constexpr SubStyleKind kKind = SubStyleKind::Outline;

    SubStyleKind kind() const override { return kKind; }
    bool equals(const LabelSubTextStyleBase& other) const override;
    uint32_t hash() const override;
    void draw(const StyleDraw& draw, RenderPass pass) const override;

    bool enabled = false;
    Color4B color;
    float width = 0;
};

struct ShadowTextStyleConfig final : LabelSubTextStyleBase {
    static constexpr SubStyleKind kKind = SubStyleKind::Shadow;

    SubStyleKind kind() const override { return kKind; }
    bool equals(const LabelSubTextStyleBase& other) const override;
    uint32_t hash() const override;
    void draw(const StyleDraw& draw, RenderPass pass) const override;

    FontShadow shadow;
};

struct EffectTextStyleConfig final : LabelSubTextStyleBase {
    static constexpr SubStyleKind kKind = SubStyleKind::Effect;

    SubStyleKind kind() const override { return kKind; }
    bool equals(const LabelSubTextStyleBase& other) const override;
    uint32_t hash() const override;
    void draw(const StyleDraw& draw, RenderPass pass) const override;
    bool handlesPass(SubStyleKind kind) const override;

    TextStyleDesc description;
    bool enabled = false;
};

}  // namespace tervyn
