// Runs the scripts that animate an item's label.
#pragma once

#include <optional>
#include <vector>

#include "captions/passes/animation_node.h"
#include "captions/passes/caption_canvas.h"
#include "captions/passes/caption_render.h"
#include "effects/package/effect_uniform.h"

namespace tervyn {

struct TextAnimation {
    AnimationNode node;
    FilterProgram* program = nullptr;
    // What its script set for the "other" part. A copy, since two animations may share one package.
    EffectUniformList sprites;
};

struct TextAnimations {
    // In the order in which their scripts acted on the label.
    std::vector<TextAnimation> running;
    // The one whose program draws a merged label or a mask: the last that merges the label, or else the last that acted
    // on it, be it at rest.
    std::optional<TextAnimation> compositor;
    bool merged = false;
    // The package of a slot has no script, and so nothing to draw the text with.
    bool hideText = false;
};

// Lets every animation of the frame time act on the placed label. Between its in and out animations, a text rests where
// they leave it. A package that cannot be loaded leaves the text as it is.
TextAnimations animateLabel(const CaptionCanvas& canvas, const CaptionItem& item, CaptionRender& render);

}  // namespace tervyn
