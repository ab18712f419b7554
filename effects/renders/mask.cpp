/*
 * Draws a picture through a mask effect whose shaders come from a package. The render finds the
 * mask in the filter list, blends the two key frames around the frame's time into one shape, and
 * hands that shape to the shaders as uniforms. The picture sits on texture unit 0, an optional
 * mask image on unit 1. Whatever can end the render early comes before the target is cleared, so
 * an early return leaves the target as it was.
 */
#include <algorithm>
#include <optional>

#include "effects/color/lookup_textures.h"
#include "effects/package/effect_uniform.h"
#include "effects/renders/pass.h"
#include "platform/text.h"
#include "render/context/texture.h"

namespace tervyn {
namespace {

// Keeps a shader's rounded corners from meeting exactly.
constexpr float kCornerRadiusScale = 0.9999f * 0.9999f;
// Reaches a shader as all zeros.
constexpr QZMaskParam kNoParams{.center = {0.5f, 0.5f}};

// Members that are not listed here, such as `invert`, keep the value of `from`. Angles are blended
// as plain numbers: halfway from 350 to 10 degrees is 180, not 0.
QZMaskParam between(const QZMaskParam& from, const QZMaskParam& to, float fraction) {
    QZMaskParam mixed = from;
    const auto move = [&](float& value, float goal) { value += (goal - value) * fraction; };
    for (auto scalar : {&QZMaskParam::degrees, &QZMaskParam::distance, &QZMaskParam::featherStep,
                        &QZMaskParam::edgeSize, &QZMaskParam::cornerRadius}) {
        move(mixed.*scalar, to.*scalar);
    }
    for (auto pair : {&QZMaskParam::size, &QZMaskParam::center, &QZMaskParam::topLeft, &QZMaskParam::topRight,
                      &QZMaskParam::bottomRight, &QZMaskParam::bottomLeft}) {
        for (size_t axis : {0, 1}) move((mixed.*pair)[axis], (to.*pair)[axis]);
    }
    for (size_t channel : {0, 1, 2, 3}) move(mixed.edgeColor[channel], to.edgeColor[channel]);
    return mixed;
}

// Nothing when the mask has key frames and no two of them hold the time.
std::optional<QZMaskParam> paramsAt(std::span<const QZMaskKeyFrame> records, int64_t time) {
    const auto isKeyFrame = [](const QZMaskKeyFrame& record) { return record.time >= 0; };
    // Records with a negative time are not key frames. With fewer than two key frames the time is
    // ignored, and the first record of either kind serves.
    if (std::ranges::count_if(records, isKeyFrame) < 2) return records.empty() ? kNoParams : records.front().param;

    const std::span keys(std::ranges::find_if(records, isKeyFrame), records.end());
    // Both ends count, so a time on a shared key frame finds the earlier pair: with keys at 0,
    // 1000 and 2000, time 1000 is the end of the first pair, at fraction 1.
    const auto from = std::ranges::adjacent_find(keys, [&](const QZMaskKeyFrame& first, const QZMaskKeyFrame& second) {
        return first.time <= time && time <= second.time;
    });
    if (from == keys.end()) return std::nullopt;
    const auto to = from + 1;
    const int64_t length = to->time - from->time;
    // Two key frames at the same time would divide by zero, so the first one's values are used as
    // they are.
    return between(from->param, to->param,
                   length > 0 ? static_cast<float>(time - from->time) / static_cast<float>(length) : 0);
}

// The shaders are a package's, so each uniform is loaded as the type that they gave it.
void setShape(FilterProgram& program, const QZMaskParam& shape) {
    const auto loadPair = [&](std::string_view name, const float(&pair)[2]) {
        loadUniform(program, name, {pair[0], pair[1]});
    };
    const auto& [red, green, blue, alpha] = shape.edgeColor;
    // Turns 0..1 across the picture into -1..1 around its middle: 0.75 becomes 0.5, and 0.5
    // becomes 0.
    loadUniform(program, "center", {(shape.center[0] - 0.5f) * 2, (shape.center[1] - 0.5f) * 2});
    loadPair("size", shape.size);
    loadUniform(program, "featherStep", {shape.featherStep});
    loadUniform(program, "degrees", {shape.degrees});
    loadUniform(program, "invert", {static_cast<double>(shape.invert)});
    loadUniform(program, "distance", {shape.distance});
    loadUniform(program, "cornerRadius", {shape.cornerRadius * kCornerRadiusScale});
    loadUniform(program, "edgeColor", {red, green, blue, alpha});
    loadUniform(program, "edgeSize", {shape.edgeSize});
    loadPair("topLeft", shape.topLeft);
    loadPair("topRight", shape.topRight);
    loadPair("bottomRight", shape.bottomRight);
    loadPair("bottomLeft", shape.bottomLeft);
}

}  // namespace

int32_t apiOpenGLRenderMediaMask(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 const FrameBufferNode& target) {
    const FilterNode* node = findFilterNode(list, VFT_ID_MASK);
    const auto* mask = nodeData<MaskData>(node);
    if (width < 1 || height < 1 || !mask) return invalidError();
    // Key frame times count from the mask's origin: with an origin of 2000, frame time 2500 looks
    // up 500.
    const auto shape = paramsAt(mask->params(), ctx.frameTime - mask->origin);
    if (!shape) return invalidError();
    const ProgramInUse program = useFilterProgram(ctx, *node);
    if (!program) return program.code;

    if (const std::string imagePath(fieldText(mask->texturePath)); !imagePath.empty()) {
        const SharedTexture image = imageFileTexture(ctx, imagePath);
        if (!image) return 0;
        if (hasSampler(*program, "maskTexture")) program->setTexture("maskTexture", 1, image->id());
    }
    // Every other sampler reads the picture.
    bindTexture(0, input);
    loadUniform(*program, "resolution", {static_cast<double>(width), static_cast<double>(height)});
    loadUniform(*program, "aspectRatio", {static_cast<double>(width) / height});
    setShape(*program, *shape);
    // A package's shaders may discard pixels or move the quad.
    target.clear();
    return drawPass(ctx, *program, target);
}

}  // namespace tervyn
