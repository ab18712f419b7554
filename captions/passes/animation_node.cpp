/*
 * Turns the animation slots of a caption or an item, which count from the caption's start, into
 * nodes with absolute times. A node borrows its package from the caption and leads the program
 * cache to it by the package path. The passes ask a node whether it holds the frame time, then
 * load its program and measure progress from its start.
 */
#include "captions/passes/animation_node.h"

#include "core/numeric.h"
#include "effects/package/effect_pass.h"
#include "platform/files.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr float kDefaultCycleSeconds = 1;

// Empty slots stay without a node, so the index of a node still tells its kind.
SlotNodes slotNodes(const CaptionParam& caption, const AnimationSlots& slots, bool outKeepsItsStart) {
    const int64_t captionStart = boundedTime(caption.nStartTime);
    const int64_t captionEnd = boundedTime(caption.nEndTime);
    SlotNodes nodes;
    for (size_t index = 0; index < slots.size(); ++index) {
        const AnimationSlot& slot = slots[index];
        if (slot.package.path.empty()) continue;
        AnimationNode node{
            .package = &slot.package, .start = captionStart + slot.start, .cycleSeconds = slot.cycleSeconds};
        const bool isOut = index == QZ_ANIMATION_SLOT_OUT;
        // An exit counts back from the caption's end: with an end of 5000 and a duration of 1000
        // it runs from 4000 to 5000. A start of its own counts only for the caption's picture, and
        // only above 0.
        if (isOut && !(outKeepsItsStart && slot.start > 0)) node.start = captionEnd - slot.duration;
        // An entrance or a cycle without a duration lasts until the caption ends.
        node.end = isOut || slot.duration > 0 ? node.start + slot.duration : captionEnd;
        if (!(node.cycleSeconds > 0)) node.cycleSeconds = index == QZ_ANIMATION_SLOT_CYCLE ? kDefaultCycleSeconds : 0;
        nodes[index] = node;
    }
    return nodes;
}

}  // namespace

FilterNode AnimationNode::filterNode(VideoFilterType kind) const {
    // The data is the path with its closing zero, and still belongs to the package, so the node
    // must not outlive that.
    return {.kind = kind,
            .enabled = 1,
            .dataSize = static_cast<int32_t>(package->path.size() + 1),
            .data = const_cast<char*>(package->path.c_str()),
            .endTime = cycleSeconds > 0 ? cycleSeconds : static_cast<float>(seconds())};
}

ProgramInUse AnimationNode::load(OpenglCtx& ctx) const {
    const ProgramInUse program = loadEffectPackage(ctx, filterNode(VFT_ID_ANIMATION));
    // A result without a pass must not look like success, so a code that is not negative is
    // replaced by an error.
    if (!program || !program->pass) return {.code = program.code < 0 ? program.code : invalidError()};
    if (program->pass->controller) return program;
    // The loader takes a missing or unreadable configuration, or one whose script it cannot name, for an empty package,
    // which would hide the text. This one may have been written over since it was set.
    if (!fileExists(package->path)) return {.code = errorCode(ErrorKind::CannotOpen)};
    const AnimationPackage current = AnimationPackage::read(package->path);
    return current.malformed || current.scriptUnloadable ? ProgramInUse{.code = invalidError()} : program;
}

SlotNodes UpdateCaptionItemAnimations(const CaptionItem& item) {
    return slotNodes(item.owner->param, item.slots, false);
}

SlotNodes UpdateCaptionAnimations(const Caption& caption) {
    return slotNodes(caption.param, caption.stickerSlots, true);
}

// The end counts from the caption's start too, and is not cut off at the caption's end.
AnimationNode nodeOf(const CaptionItemAnimation& animation) {
    const int64_t captionStart = boundedTime(animation.owner->param.nStartTime);
    return {.package = &animation.package,
            .start = captionStart + animation.start,
            .end = captionStart + animation.end,
            .scriptParams = &animation.scriptParams};
}

}  // namespace tervyn
