/*
 * Keeps a caption's record consistent while the host replaces its parameter blocks, texts and
 * size. Changes to a caption's block go through Caption::setParam, which compares the new block
 * with the old one and drops only what no longer fits: the picture, the frame set or the base
 * size. Items do the same for their text and its style ranges. Animation packages are read here
 * too, into flags that tell a missing, malformed or unusable configuration apart. Nothing here
 * locks, so the caller must hold the caption's mutex.
 */
#include "captions/caption.h"

#include <algorithm>
#include <cstddef>

#include "core/json.h"
#include "platform/files.h"
#include "platform/text.h"
#include "text/unicode/utf.h"

namespace tervyn {

// These blocks are shared with the host as plain memory, so a changed size or offset would break
// programs built against the old layout. The numbers assume pointers of 8 bytes.
static_assert(sizeof(CaptionParam) == 2144 && offsetof(CaptionParam, pTimeArray) == 2064 &&
              offsetof(CaptionParam, nType) == 2096 && offsetof(CaptionParam, fOpacity) == 2136);
static_assert(sizeof(CaptionBackgroundImage) == 2080 && offsetof(CaptionBackgroundImage, bVerticalMirror) == 2076);
static_assert(sizeof(CaptionItemParam) == 5296 && offsetof(CaptionItemParam, szFontName) == 2112 &&
              offsetof(CaptionItemParam, nFontSize) == 5184 && offsetof(CaptionItemParam, bMask) == 5292);
static_assert(sizeof(CaptionItemShadow) == 32 && offsetof(CaptionItemShadow, fDistance) == 20);
static_assert(sizeof(CaptionItemStroke) == 40 && offsetof(CaptionItemStroke, color) == 20);
static_assert(sizeof(CaptionItemBackground) == 40 && offsetof(CaptionItemBackground, fOffsetX) == 32);
static_assert(sizeof(CaptionKeyFrame) == 40 && offsetof(CaptionKeyFrame, rect) == 12 &&
              offsetof(CaptionKeyFrame, fScale) == 36);
static_assert(sizeof(CaptionTextStyle) == 4216 && offsetof(CaptionTextStyle, szEffectConfig) == 2096 &&
              offsetof(CaptionTextStyle, fStrokeWidth) == 4180 && offsetof(CaptionTextStyle, strokeColor) == 4196);
static_assert(sizeof(CaptionTextSelect) == 28);

namespace {

constexpr int32_t kRepeatOnce = 1;

// Null and an empty text stay different: the first gives no value, the second an empty string.
std::optional<std::string> copyOf(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// A script named by anything but a text is one that cannot be loaded, where a package without any shows no text.
bool namesScriptWrongly(Json root) {
    const auto isWrong = [](Json object) { return object["script"] && !object["script"].isString(); };
    return isWrong(root) || std::ranges::any_of(root["shaders"].children(), isWrong);
}

}  // namespace

// A file that cannot be read leaves every flag false, while one that is read but holds no object
// is marked malformed. `path` is moved only after the file has been read.
AnimationPackage AnimationPackage::read(std::string path) {
    const std::optional<std::string> text = readFile(path);
    if (!text) return {.path = std::move(path)};
    const JsonDocument config = JsonDocument::parse(*text);
    const Json root = config.root();
    return {.path = std::move(path),
            .hasOther = static_cast<bool>(root["other"]),
            .playsOnce = root["repeatMode"].intOr(0) == kRepeatOnce,
            .malformed = !root.isObject(),
            .scriptUnloadable = namesScriptWrongly(root)};
}

// An override above 0 wins over the block's size. A negative nFontSize counts as 0, the open size.
float CaptionItem::fontSize() const {
    return fontSizeOverride > 0 ? fontSizeOverride : static_cast<float>(std::max(param.nFontSize, 0));
}

void CaptionItem::setText(std::string_view text) {
    // Zero-width non-joiners stay: runs are shaped whole, and they keep letters apart that would join.
    std::string kept(text);
    // One byte of the field stays free for the terminator. Cutting before the comparison lets an
    // overlong text that is set twice count as unchanged, so it keeps its styles and selections.
    kept.resize(characterStart(kept, sizeof(param.szText) - 1));
    if (kept == fieldText(param.szText)) return;
    setFieldText(param.szText, kept);
    styles.clear();
    selections.clear();
}

void CaptionItem::setParam(const CaptionItemParam& block) {
    const std::string oldText(fieldText(param.szText));
    param = block;
    terminateField(param.szFontName);
    terminateField(param.szFontPath);
    // The old text goes back in first, because setText compares against the field. With the
    // block's text already there it would see no change and keep ranges that belong to the old
    // text.
    setFieldText(param.szText, oldText);
    setText(fieldText(block.szText));
    // A block without a size of its own leaves the override in force.
    if (block.nFontSize > 0) fontSizeOverride = 0;
}

// The items are in a list, so the reference stays valid when more are added.
CaptionItem& Caption::addItem() {
    CaptionItem& item = items.emplace_back();
    item.owner = this;
    return item;
}

// The two pointers lead into this caption's strings and last only until those change or the
// caption goes.
CaptionParam Caption::hostParam() const {
    CaptionParam block = param;
    block.pTimeArray = timeArray ? timeArray->c_str() : nullptr;
    block.pFrameArray = frameArray ? frameArray->c_str() : nullptr;
    return block;
}

void Caption::setParam(const CaptionParam& block) {
    // The block's texts may be the caption's own, so they are copied before anything changes.
    CaptionParam next = block;
    // The exchange also nulls the pointers in `next`, which keeps the rule that `param` never
    // holds the host's.
    std::optional<std::string> times = copyOf(std::exchange(next.pTimeArray, nullptr));
    std::optional<std::string> sequence = copyOf(std::exchange(next.pFrameArray, nullptr));
    terminateField(next.szResourcePath);
    terminateField(next.szImageName);

    const bool sameFiles = fieldText(next.szResourcePath) == fieldText(param.szResourcePath) &&
                           fieldText(next.szImageName) == fieldText(param.szImageName);
    if (!sameFiles) {
        pictureFile.clear();
        imageSize = {};
    }
    // This has to come before the two moves below, which empty `times` and `sequence`.
    if (!sameFiles || times != timeArray || sequence != frameArray || next.nType != param.nType) frames.reset();
    // An unchanged text keeps its buffer, and with it the pointers that hostParam gave out
    // earlier.
    if (times != timeArray) timeArray = std::move(times);
    if (sequence != frameArray) frameArray = std::move(sequence);
    // A block from before the first frame lacks the size that the caption has since taken from its design or picture.
    // Taking it anew would cancel the block's scale.
    const Size size{next.fWidth, next.fHeight};
    const bool hasDesign = next.fDesignWidth > 0 || !imageSize.empty();
    const bool keepsItsOwnSize = !isPositive(size) && sameFiles && !next.bStretch && hasDesign;
    // Suppose the caption is 0.5 x 0.2 with a known picture, and a block with the same files and
    // no stretch says 0 x 0. setSize is then skipped, so baseSize and the fitted font sizes
    // survive, though `param` takes the zeros below.
    if (size != Size{param.fWidth, param.fHeight} && !keepsItsOwnSize) setSize(size);
    param = next;
}

void Caption::setBackgroundImage(const CaptionBackgroundImage& block) {
    CaptionParam next = param;
    // Overwrites the part of the block that begins at szResourcePath, so the fields there must
    // keep the order and layout of CaptionBackgroundImage.
    std::memcpy(reinterpret_cast<char*>(&next) + offsetof(CaptionParam, szResourcePath), &block, sizeof(block));
    setParam(next);
}

// A new size makes everything derived from the old one stale, so the base size and each item's
// fitted font size return to 0, their unknown state.
void Caption::setSize(Size size) {
    param.fWidth = size.width;
    param.fHeight = size.height;
    baseSize = {};
    for (CaptionItem& item : items) item.fittedFontSize = 0;
}

std::shared_ptr<Caption> Caption::copy() const {
    auto twin = std::make_shared<Caption>();
    // Assigns only the content part. The mutex, project, scene binding and size callback stay as
    // in a new caption.
    static_cast<CaptionContent&>(*twin) = *this;
    // The frame set is shared, not rebuilt. A later change to either caption resets only its own
    // pointer.
    twin->frames = frames;
    for (CaptionItem& item : twin->items) {
        // The copied owner pointers still name the original and would dangle once it is gone.
        item.owner = twin.get();
        for (CaptionItemAnimation& animation : item.animations) animation.owner = twin.get();
    }
    return twin;
}

}  // namespace tervyn
