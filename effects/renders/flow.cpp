#include <cmath>

#include "core/numeric.h"
#include "effects/flow/flow_plan.h"
#include "effects/recent_cache.h"
#include "effects/renders/pass.h"
#include "effects/retouch_data.h"
#include "effects/retouch_renders.h"
#include "platform/text.h"
#include "render/context/texture.h"

namespace tervyn {
namespace {

constexpr int kMapSourceWidth = 100;

// A map that could not be built is kept as an empty texture, so that it is not tried at every frame.
struct FlowMaps {
    static constexpr size_t kKept = 16;
    RecentCache<GlTexture> textures{kKept};
};

// The texture holds how far each pixel's content has come, not where from: filtering then leaves held pixels exactly in
// place, which it would not do to positions split over two bytes.
GlTexture uploadOffsets(const Plane<MapEntry>& map) {
    constexpr int kUnit = 65536;
    Plane<GridPosition> offsets(map.width, map.height);
    forEachPoint(map.width, map.height, [&](GridPoint p) {
        offsets[p] = {static_cast<float>(map[p].u - p.x * kUnit / map.width) / kUnit,
                      static_cast<float>(map[p].v - p.y * kUnit / map.height) / kUnit};
    });
    GlTexture texture = GlTexture::create();
    bindTexture(0, texture.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG16F, map.width, map.height, 0, GL_RG, GL_FLOAT, offsets.values.data());
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_2D, filter, GL_LINEAR);
    for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
    return texture;
}

GLuint FlowEffectBuildMaskTexture(OpenglCtx& ctx, PixelSize frame, SharedRef<FlowPlan> reference) {
    const int divisor = std::max(frame.width / kMapSourceWidth, 1);
    const PixelSize source{frame.width / divisor, frame.height / divisor};
    const std::string key = std::to_string(reference.id) + formatText(":%dx%d", source.width, source.height);
    const auto build = [&] {
        const auto plan = reference.lock();
        const auto map = plan ? plan->buildMap(source.width, source.height) : std::nullopt;
        return std::make_shared<GlTexture>(map ? uploadOffsets(*map) : GlTexture());
    };
    return ctx.state<FlowMaps>().textures.get(key, build)->id();
}

// Time runs in hundredths of a second here.
float cycleProgress(int64_t time, float duration) {
    constexpr int64_t kHundredth = 10'000;
    const double cycle = double{duration} / kHundredth;
    const auto steps = truncated<int64_t>(cycle);
    return steps > 0 ? static_cast<float>(static_cast<double>(time / kHundredth % steps) / cycle) : 0;
}

// A progress of exactly 1 would wrap to 0 in the shader.
float forthAndBack(float progress) {
    constexpr float kJustBeforeTheTurn = 0.499f;
    if (progress == 0.5f) progress = kJustBeforeTheTurn;
    return progress > 0.5f ? 1 - (progress - 0.5f) * 2 : 2 * progress;
}

}  // namespace

const FrameBufferNode* QZFlowEffectFilterRender(OpenglCtx& ctx, const FrameElement& element,
                                                const FrameBufferNode& input, int32_t& code) {
    const auto* flow = findFilterData<FlowData>(element.filters, VFT_ID_FLOW_EFFECT);
    if (!flow) return nullptr;
    const bool crossFade = flow->repeatType == QZ_FLOW_CROSS_FADE;
    const GLuint map = FlowEffectBuildMaskTexture(ctx, input.size(), flow->plan);
    const FrameBufferNode* target = pingPongTarget(ctx, input.width, input.height, input.texture);
    const ProgramInUse program = useBuiltinProgram(ctx, VFT_ID_FLOW_EFFECT, {{"stacking", crossFade}});
    if (!map || !target || !program) {
        code = invalidError();
        return nullptr;
    }
    const float progress = cycleProgress(ctx.frameTime, flow->duration);
    program->setTexture("qt_Texture0", 0, input.texture);
    program->setTexture("qt_Texture1", 1, map);
    program->set("rangeBegin", crossFade ? -1.0f : 0.0f);
    program->set("rangeEnd", 1.0f);
    program->set("progress", flow->repeatType == QZ_FLOW_BACK_AND_FORTH ? forthAndBack(progress) : progress);
    drawPass(ctx, *program, *target);
    return target;
}

}  // namespace tervyn
