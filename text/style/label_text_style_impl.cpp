/*
 * Holds the look of a stretch of text and turns it into a paragraph style for layout, a hash, and
 * a list of passes for drawing. Font and colour are plain fields, while outline, shadow and effect
 * are sub-styles that are attached when first set and stay until reset. A setter that makes a real
 * difference calls markDirty, and toParagraphStyle clears the flag again. Layout may then report a
 * smaller size through setFittedSize, so font_.size can differ from paragraphFontSize_, the size
 * that was asked for. drawPass hands the outline, shadow and effect passes to the sub-style that
 * findSubStyle picks.
 */
#include "text/style/label_text_style_impl.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "render/base/float_compare.h"
#include "text/label_log.h"
#include "text/passes/text_passes.h"
#include "text/style/style_hash.h"

namespace tervyn {
namespace {

constexpr Color4B kDefaultTextColor{255, 255, 255, 255};
// Font sizes of extra line height that make room for an underline.
constexpr float kUnderlineRoom = 0.3f;

// Atomic because labels on different threads may make and destroy styles at the same time.
std::atomic<int> liveStyles{0};

// Leaves the size out, because font_.size may hold a fitted size; callers compare
// paragraphFontSize_ instead.
bool sameFace(const LabelFontDesc& a, const LabelFontDesc& b) {
    return a.name == b.name && a.file == b.file && a.italic == b.italic && a.bold == b.bold &&
           a.underline == b.underline;
}

}  // namespace

LabelTextStyleImpl::LabelTextStyleImpl() {
    ++liveStyles;
    reset();
}

LabelTextStyleImpl::~LabelTextStyleImpl() {
    // Tests the result of the decrement itself, so that only the thread that destroys the last
    // style sees 0.
    if (--liveStyles == 0) {
        LogPrint(Severity::Debug, kLabelLogTag, "LabelTextStyle all destroyed");
    }
}

// Null when the sub-style was never set. Looking it up does not attach it.
template <typename Config>
const Config* LabelTextStyleImpl::subStyle() const {
    const auto found = subStyles_.find(Config::kKind);
    return found == subStyles_.end() ? nullptr : static_cast<const Config*>(found->second.get());
}

// Attaching counts as a change even when the sub-style starts out disabled. The cast holds because
// entries are inserted only here, under the kKind of their own type.
template <typename Config>
Config& LabelTextStyleImpl::attachSubStyle() {
    std::unique_ptr<LabelSubTextStyleBase>& entry = subStyles_[Config::kKind];
    if (!entry) {
        entry = std::make_unique<Config>();
        markDirty();
    }
    return static_cast<Config&>(*entry);
}

void LabelTextStyleImpl::markDirty() {
    dirty_ = true;
    // 0 stands for a hash that has not been computed yet.
    cachedHash_ = 0;
}

void LabelTextStyleImpl::reset() {
    font_ = {};
    paragraphFontSize_ = 0;
    color_ = kDefaultTextColor;
    subStyles_.clear();
    markDirty();
}

bool LabelTextStyleImpl::setFont(const LabelFontDesc& font) {
    // Compares with the size that was asked for, not the fitted one. If 60 was asked for and the
    // layout settled on 42, asking for 60 again changes nothing; a comparison with 42 would force
    // a new layout at every frame.
    if (!sameFace(font_, font) || !visuallyEqual(paragraphFontSize_, font.size)) {
        font_ = font;
        paragraphFontSize_ = font.size;
        markDirty();
    }
    return true;
}

// Clears only the styles named in the mask: 6 is kBold | kUnderline and leaves italic as it was. A
// style that is already off does not mark anything dirty.
void LabelTextStyleImpl::disableStyles(int mask) {
    change(font_.italic, font_.italic && !(mask & kItalic));
    change(font_.bold, font_.bold && !(mask & kBold));
    change(font_.underline, font_.underline && !(mask & kUnderline));
}

void LabelTextStyleImpl::setOutline(bool enabled, Color4B color, float width) {
    auto& outline = attachSubStyle<OutlineTextStyleConfig>();
    change(outline.enabled, enabled);
    // A disabled outline keeps its last colour and width, so values passed along with enabled =
    // false are ignored.
    if (enabled && (outline.color != color || !visuallyEqual(outline.width, width))) {
        outline.color = color;
        outline.width = width;
        markDirty();
    }
}

bool LabelTextStyleImpl::isOutlineEnabled() const {
    const auto* outline = subStyle<OutlineTextStyleConfig>();
    return outline && outline->enabled;
}

float LabelTextStyleImpl::outlineWidth() const {
    return isOutlineEnabled() ? subStyle<OutlineTextStyleConfig>()->width : 0;
}

void LabelTextStyleImpl::setShadow(bool enabled, Color4B color, float distance, float angle, float radius) {
    // FontShadow takes radius, angle and distance in that order, the reverse of the parameters.
    change(attachSubStyle<ShadowTextStyleConfig>().shadow, FontShadow{enabled, color, radius, angle, distance});
}

const FontShadow& LabelTextStyleImpl::shadow() const {
    // Static, so that the reference returned for a style without a shadow stays valid.
    static constexpr FontShadow kNone;
    const auto* config = subStyle<ShadowTextStyleConfig>();
    return config ? config->shadow : kNone;
}

void LabelTextStyleImpl::setEffect(bool enabled, const TextStyleDesc* description) {
    auto& config = attachSubStyle<EffectTextStyleConfig>();
    change(config.enabled, enabled);
    if (enabled && description) {
        change(config.description, *description);
    }
}

const TextStyleDesc& LabelTextStyleImpl::effect() const {
    const auto* config = subStyle<EffectTextStyleConfig>();
    return config ? config->description : DefaultTextStyleDesc();
}

// Compares the size that was asked for, so a fitted size does not set two styles apart. A null or
// foreign style is unequal. Both maps are sorted by kind, so pairs line up, and two different
// kinds in one position fail in the sub-style's own equals.
bool LabelTextStyleImpl::equals(const LabelTextStyle* other) const {
    const auto* style = dynamic_cast<const LabelTextStyleImpl*>(other);
    return style && sameFace(font_, style->font_) && paragraphFontSize_ == style->paragraphFontSize_ &&
           color_ == style->color_ &&
           std::ranges::equal(subStyles_, style->subStyles_,
                              [](const auto& a, const auto& b) { return !a.second->notEquals(*b.second); });
}

uint32_t LabelTextStyleImpl::hash() const {
    if (cachedHash_ == 0) {
        StyleHash hash;
        hash.add(font_.name, font_.size, font_.italic, font_.bold, font_.underline, font_.file, color_);
        for (const auto& [kind, config] : subStyles_) {
            // A disabled sub-style hashes to 0 and is skipped, so switching an outline off gives
            // the same hash as never having set one. The kind is mixed in to tell apart sub-styles
            // whose own hashes happen to match.
            if (const uint32_t part = config->hash()) {
                hash.add(static_cast<uint32_t>(kind), part);
            }
        }
        // Raised to at least 1, because 0 would read as not computed.
        cachedHash_ = std::max(hash.value(), 1u);
    }
    return cachedHash_;
}

ParagraphTextStyle LabelTextStyleImpl::toParagraphStyle(FontCollection& fonts, float lineSpacing, bool underlines) {
    dirty_ = false;
    const std::string family = RegisterFontFile(fonts, font_.name.empty() ? font_.file : font_.name);
    // An infinite, NaN or negative size is laid out as 0.
    const float size = std::isfinite(paragraphFontSize_) ? std::max(paragraphFontSize_, 0.0f) : 0;
    // The height is in font sizes: a line spacing of 0.2 with an underline gives 1 + 0.2 + 0.3 =
    // 1.5, which is 90 pixels for a font size of 60.
    return {fonts.typefaceFor(family), size, 1 + lineSpacing + (underlines && font_.underline ? kUnderlineRoom : 0)};
}

// Drops the hash, which covers font_.size, but leaves dirty_ alone: marking the style dirty here
// would make each layout call for another.
void LabelTextStyleImpl::setFittedSize(float size) {
    if (paragraphFontSize_ > 0) {
        font_.size = size;
        cachedHash_ = 0;
    }
}

// Only an enabled effect with an enabled shadow stands in, and only for the Shadow kind. Without
// byPass the style's own shadow wins if one is attached, and the effect is used when there is
// none.
const LabelSubTextStyleBase* LabelTextStyleImpl::findSubStyle(SubStyleKind kind, bool byPass) const {
    const auto own = subStyles_.find(kind);
    const auto standIn =
        std::ranges::find_if(subStyles_, [&](const auto& each) { return each.second->handlesPass(kind); });
    if (standIn != subStyles_.end() && (byPass || own == subStyles_.end())) {
        return standIn->second.get();
    }
    return own == subStyles_.end() ? nullptr : own->second.get();
}

// An enabled effect replaces the text pass, leaves out the outline, and decides by its own
// description whether there is a shadow. Such an effect with a shadow gives Effect and Shadow,
// even if the outline is on.
std::vector<RenderPass> LabelTextStyleImpl::passes() const {
    const auto* config = subStyle<EffectTextStyleConfig>();
    const bool hasEffect = config && config->enabled;
    std::vector passes{hasEffect ? RenderPass::Effect : RenderPass::Text};
    if (!hasEffect && isOutlineEnabled()) {
        passes.push_back(RenderPass::Outline);
    }
    if (hasEffect ? config->description.shadow.enabled : isShadowEnabled()) {
        passes.push_back(RenderPass::Shadow);
    }
    return passes;
}

void LabelTextStyleImpl::drawPass(const StyleDraw& draw, RenderPass pass) const {
    const auto delegate = [&](SubStyleKind kind) {
        // byPass is true so that an effect's shadows are drawn in place of the style's own. A pass
        // with no sub-style draws nothing.
        if (const LabelSubTextStyleBase* config = findSubStyle(kind, true)) {
            config->draw(draw, pass);
        }
    };
    switch (pass) {
        case RenderPass::ColorGlyphs: return drawColorGlyphs(draw);
        case RenderPass::Text: return drawText(draw);
        case RenderPass::Effect: return delegate(SubStyleKind::Effect);
        case RenderPass::Outline: return delegate(SubStyleKind::Outline);
        case RenderPass::Shadow: return delegate(SubStyleKind::Shadow);
    }
}

}  // namespace tervyn
