#include "captions/passes/text_scripts.h"

#include <algorithm>
#include <cmath>

#include "effects/package/effect_pass.h"
#include "effects/package/shader_param_callback.h"
#include "script/transform_ctrl.h"
#include "text/label/label_skia.h"

namespace tervyn {
namespace {

// The length of one round as the script is told it.
double roundSeconds(const AnimationNode& node, const EffectPass& pass) {
    if (node.cycleSeconds > 0) return node.cycleSeconds;
    return pass.duration > 0 ? pass.duration : node.seconds();
}

// From 0 to 1 in each round. Outside a cycle, the time at which a round ends still belongs to it.
double progressAt(const AnimationNode& node, double round, int64_t time) {
    if (!(round > 0)) return 1;
    const double rounds = node.secondsAt(time) / round;
    const double progress = rounds - std::floor(rounds);
    const bool isOver = node.cycleSeconds > 0 ? node.package->playsOnce && rounds >= 1 : rounds > 0 && progress == 0;
    return isOver ? 1 : progress;
}

// `index` chooses which of a letter's stacked transforms the script writes.
void RunCaptionAnimationScript(const CaptionCanvas& canvas, EffectPass& pass, CaptionRender& render,
                               const AnimationNode& node, double progress, size_t index) {
    qjs::TransformCtrl& script = *pass.controller;
    const Rect& rect = render.textRect();
    const double round = roundSeconds(node, pass);
    pass.callback->frame = {.hostParameters = node.scriptParams ? *node.scriptParams : ValueMap{}};
    script.setScreenSize(canvas.bounds().width, canvas.bounds().height);
    script.setTextureRect(rect.x, rect.y, rect.width, rect.height);
    script.bindTextLabel(&render.label());
    script.composeContext().letterTransformSet = static_cast<int32_t>(index);
    script.start(pass.callback.get());
    script.setDuration(static_cast<float>(round));
    script.seek(static_cast<float>(progress * round));
}

// A letter has one alpha, which the last script decides, so the entrance and the exit come last.
std::vector<AnimationNode> nodesAt(const CaptionItem& item, const SlotNodes& slots, int64_t time) {
    std::vector<AnimationNode> nodes;
    for (const CaptionItemAnimation& animation : item.animations) {
        const AnimationNode node = nodeOf(animation);
        if (!animation.deleted && node.start <= time && time <= node.end) nodes.push_back(node);
    }
    for (const auto slot : {QZ_ANIMATION_SLOT_CYCLE, QZ_ANIMATION_SLOT_IN, QZ_ANIMATION_SLOT_OUT}) {
        if (slots[slot] && slots[slot]->start <= time && time < slots[slot]->end) nodes.push_back(*slots[slot]);
    }
    return nodes;
}

// Holds the label at one point of an animation that is not running.
void rest(const CaptionCanvas& canvas, CaptionRender& render, const AnimationNode& node, double progress,
          size_t index) {
    const ProgramInUse program = node.load(canvas.ctx);
    if (!program || !program->pass->controller) return;
    RunCaptionAnimationScript(canvas, *program->pass, render, node, progress, index);
    render.label().setMergeRender(false);
}

}  // namespace

TextAnimations animateLabel(const CaptionCanvas& canvas, const CaptionItem& item, CaptionRender& render) {
    const SlotNodes slots = UpdateCaptionItemAnimations(item);
    TextAnimations animations;
    for (const AnimationNode& node : nodesAt(item, slots, canvas.time())) {
        const ProgramInUse program = node.load(canvas.ctx);
        if (!program) continue;
        EffectPass& pass = *program->pass;
        if (!pass.controller) {
            animations.hideText |= !node.scriptParams;
            continue;
        }
        const double progress = progressAt(node, roundSeconds(node, pass), canvas.time());
        RunCaptionAnimationScript(canvas, pass, render, node, progress, animations.running.size());
        animations.running.push_back({node, &*program, node.package->hasOther ? pass.uniforms : EffectUniformList{}});
    }

    const auto& [in, out, cycle] = slots;
    // A caption also shows at its very end, when its exit has just finished.
    if (out && out->start < out->end && canvas.time() >= out->end) {
        rest(canvas, render, *out, 1, animations.running.size());
    } else if (animations.running.empty() && (in || out)) {
        rest(canvas, render, in ? *in : *out, in ? 1 : 0, 0);
    }
    return animations;
}

}  // namespace tervyn
