/*
 * Draws the sprites of an animation, one quad for each script filter. renderFilterSprites collects
 * the filter names, then for each one merges its uniforms into the program's own list, updates the
 * placement and draws. The list and the placement are shared by the sprites of a call, so merging
 * and drawing must alternate. RenderOtherEffectPass makes the program current first, since the
 * samplers and uniforms that follow are set on it.
 */
#include "effects/package/other_passes.h"

#include <algorithm>
#include <set>

#include "effects/package/effect_pass.h"
#include "effects/package/sampler_bindings.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

const Texture* imageOf(EffectTextureParam* sampler, float progress) {
    return sampler ? sampler->images.texture(sampler->images.indexAt(progress)) : nullptr;
}

}  // namespace

void UpdateFilterParamList(FilterProgram& target, const EffectUniformList& source, std::string_view filterName,
                           ScriptPlacement& placement) {
    EffectUniformList& uniforms = target.pass->uniforms;
    for (const EffectUniform& given : source) {
        // An entry without key frames has no value to merge, and front() below would be undefined
        // on it.
        if (given.filterName != filterName || given.name.empty() || given.keys.empty()) continue;
        auto merged = std::ranges::find(uniforms, given.name, &EffectUniform::name);
        // The lookup goes by name alone, so a filter's value replaces the package's own. insert
        // may move the list, hence the new iterator.
        if (merged == uniforms.end()) merged = uniforms.insert(merged, {.name = given.name, .type = given.type});
        if (merged->keys.empty()) merged->keys.emplace_back();
        merged->keys.front().values = given.keys.front().values;
    }
    // Runs over the whole list, so that placement values declared by the package count as well as
    // those just merged.
    for (const EffectUniform& uniform : uniforms) placement.take(uniform);
}

int32_t RenderOtherEffectPass(OpenglCtx& ctx, FilterProgram& program, const OtherPassDraw& draw) {
    if (const int32_t code = program.use(); code < 0) return code;
    EffectPass& pass = *program.pass;

    const Texture* input = imageOf(pass.findTextureParam(kInputSampler), draw.imageProgress);
    // Without its image the sprite would be a black box.
    if (!input && hasSampler(program, kInputSampler)) return kOk;
    // Copied now, since the loop below may ask the same sequence for a texture again, and the
    // pointer is only good until then.
    const PixelSize inputSize = input ? input->size() : PixelSize{};
    SamplerBindings samplers(program, input ? input->id() : 0);
    for (EffectTextureParam& sampler : pass.textureParams) {
        if (!hasSampler(program, sampler.name)) continue;
        const Texture* image = imageOf(&sampler, draw.imageProgress);
        samplers.set(sampler.name, image ? image->id() : 0);
    }
    samplers.bind();

    const Vec2 resolution =
        draw.resolution.value_or(Vec2{static_cast<float>(inputSize.width), static_cast<float>(inputSize.height)});
    loadUniformsAt(program, draw.seconds);
    // Set after the package's uniforms, so that these win over declared ones of the same name.
    loadUniform(program, "resolution", {resolution.x, resolution.y});
    loadUniform(program, "progress", {0});
    loadMatrix(program, "matViewProjection", draw.viewProjection.m);
    blendOver();
    ctx.quad.draw(TransformQuad(draw.placement.rect, draw.placement.matrix));
    return kOk;
}

int32_t RenderAnimationFramePass(OpenglCtx& ctx, const FilterNode& node, const OtherPassDraw& draw) {
    const ProgramInUse program = useFilterProgram(ctx, node);
    return program ? RenderOtherEffectPass(ctx, *program, draw) : program.code;
}

void renderFilterSprites(OpenglCtx& ctx, const FilterNode& node, const EffectUniformList& uniforms,
                         const Mat4& viewProjection, bool penOnly) {
    FilterProgram* program = QZFindFilterProgram(ctx, &node, VFT_ID_ANIMATION_OTHER);
    if (!program) return;
    std::set<std::string_view> filterNames;
    for (const EffectUniform& uniform : uniforms) {
        if (penOnly ? uniform.filterName == kPenFilterName : !uniform.filterName.empty()) {
            // The set holds views into `uniforms`, which must stay unchanged until the last sprite
            // is drawn.
            filterNames.insert(uniform.filterName);
        }
    }
    OtherPassDraw draw{.viewProjection = viewProjection, .seconds = ctx.frameSeconds() - node.startTime};
    for (const std::string_view filterName : filterNames) {
        UpdateFilterParamList(*program, uniforms, filterName, draw.placement);
        // The result is dropped, so a sprite that fails does not stop the next.
        RenderAnimationFramePass(ctx, node, draw);
    }
}

}  // namespace tervyn
