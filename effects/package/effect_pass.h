// What an effect package says about one of its passes. See docs/packages.md for the format. GL thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/filter_program.h"
#include "effects/package/effect_uniform.h"
#include "effects/package/image_sequence.h"

namespace tervyn {

class QZShaderParamCallBack;
namespace qjs {
class TransformCtrl;
}

// The length of an effect that nobody gives one.
inline constexpr double kDefaultEffectSeconds = 3;
inline constexpr std::string_view kInputSampler = "inputImageTexture";

enum class BuiltinTransition { None, Overlap, BlinkBlack, BlinkWhite, Up, Down, Left, Right };

// A sampler that is fed with images or with the result of another pass.
struct EffectTextureParam {
    std::string name;
    ImageSequence images;
    std::optional<int32_t> inputEffectIndex;
};

// A pass whose result this pass reads.
struct EffectInput {
    std::string name;
    int32_t index = 0;
    FilterProgram* source = nullptr;  // found when the whole package has been read
};

// A text, a number, or with `values` a list of numbers.
struct EffectNamedValue {
    std::string name;
    float value = 0;
    std::vector<float> values;
    std::string text;
};

struct EffectPass {
    EffectPass();
    ~EffectPass();

    // Null without such a sampler.
    EffectTextureParam* findTextureParam(std::string_view samplerName);

    std::string name;
    int64_t id = 0;       // the key of the pass's render target
    double duration = 0;  // seconds; only a first pass has one
    BuiltinTransition transition = BuiltinTransition::None;

    std::vector<EffectInput> inputs;
    EffectUniformList uniforms;
    std::vector<EffectTextureParam> textureParams;
    // The package's own names for the samplers of the two pictures, and for the uniforms of their size.
    std::array<std::string, 2> materialNames;
    std::string widthName;
    std::string heightName;

    std::vector<EffectNamedValue> scriptConfig;
    std::vector<EffectNamedValue> floatParameters;
    // Both or neither: each pass of a scripted package runs an instance of the script.
    std::unique_ptr<QZShaderParamCallBack> callback;
    std::shared_ptr<qjs::TransformCtrl> controller;

    // In a first pass: the passes that the result needs, each after those it reads. The last one is the result.
    std::vector<FilterProgram*> drawOrder;
};

// The first pass of the package that `node` names, loaded if need be. Unlike useFilterProgram it also gives one whose
// shader does not build, since that may only lack a macro which its script is about to set.
ProgramInUse loadEffectPackage(OpenglCtx& ctx, const FilterNode& node);

// The passes of an effect in the order of its package.
std::vector<FilterProgram*> passesOf(FilterProgram& first);

// The first pass of that name, ignoring case, or null.
FilterProgram* findPass(FilterProgram& first, std::string_view name);

// Adds a number that the script of a package's pass finds through `getConfiguration`. 1, or an error code without one.
int32_t QZAddEffectExtParam(FilterProgram* program, std::string name, float value);

}  // namespace tervyn
