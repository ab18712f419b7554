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

// A letter has one alpha, which the last script decides, so those that are likeliest to fade it come last.
std::vector<AnimationNode> nodesAt(const CaptionItem& item, const SlotNodes& slots, int64_t time) {
    const auto& [in, out, cycle] = slots;
    std::vector<AnimationNode> nodes;
    if (cycle && cycle->start <= time && time < cycle->end) nodes.push_back(*cycle);
    for (const CaptionItemAnimation& animation : item.animations) {
        const AnimationNode node = nodeOf(animation);
        if (!animation.deleted && node.holds(time)) nodes.push_back(node);
    }
    if (in && in->start <= time && time < in->end) nodes.push_back(*in);
    // A caption also shows at its very end, where it must not come back from its exit.
    if (out && out->start < out->end && out->holds(time)) nodes.push_back(*out);
    return nodes;
}

// Holds the label at the end of its entrance or, without one, at the start of its exit.
std::optional<TextAnimation> rest(const CaptionCanvas& canvas, CaptionRender& render, const SlotNodes& slots) {
    const auto& [in, out, cycle] = slots;
    const std::optional<AnimationNode>& node = in ? in : out;
    if (!node) return std::nullopt;
    const ProgramInUse program = node->load(canvas.ctx);
    if (!program || !program->pass->controller) return std::nullopt;
    RunCaptionAnimationScript(canvas, *program->pass, render, *node, in ? 1 : 0, 0);
    return TextAnimation{*node, &*program};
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

        const bool merges = render.label().isMergeRender();
        if (merges || !animations.merged) animations.compositor = TextAnimation{node, &*program};
        animations.merged |= merges;
    }
    if (animations.running.empty()) animations.compositor = rest(canvas, render, slots);
    render.label().setMergeRender(animations.merged);
    return animations;
}

}  // namespace tervyn
