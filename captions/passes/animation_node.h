// The animations of a caption, with their times on the timeline.
#pragma once

#include <array>
#include <optional>

#include "captions/caption.h"
#include "effects/filter_program.h"

namespace tervyn {

// It points into its caption, and is used while that is locked.
struct AnimationNode {
    const AnimationPackage* package = nullptr;
    int64_t start = 0;
    int64_t end = 0;
    float cycleSeconds = 0;                  // 0 unless it goes round
    const ValueMap* scriptParams = nullptr;  // of an added animation

    bool holds(int64_t time) const { return start <= time && time <= end; }
    double seconds() const { return toSeconds(end - start); }
    double secondsAt(int64_t time) const { return toSeconds(time - start); }

    // The node by which the program cache knows the package, or its "other" part.
    FilterNode filterNode(VideoFilterType kind) const;
    // Null, and the reason, for a package that cannot be loaded. The program may be without a script.
    ProgramInUse load(OpenglCtx& ctx) const;
};

// Indexed by QZ_ANIMATION_SLOT_*.
using SlotNodes = std::array<std::optional<AnimationNode>, 3>;

SlotNodes UpdateCaptionItemAnimations(const CaptionItem& item);
// Those of the caption's picture.
SlotNodes UpdateCaptionAnimations(const Caption& caption);
AnimationNode nodeOf(const CaptionItemAnimation& animation);

}  // namespace tervyn
