/*
 * Loads a package's first pass and walks the chain of passes that hangs on it. The first program
 * owns the later ones, so the pointers handed out here last only as long as it keeps them.
 */
#include "effects/package/effect_pass.h"

#include <algorithm>

#include "effects/filter_program.h"
#include "effects/package/shader_param_callback.h"
#include "platform/text.h"
#include "script/transform_ctrl.h"
#include "tervyn_base/error_code.h"

namespace tervyn {

EffectPass::EffectPass() = default;

// The body runs before the members are destroyed, so the callback still exists while the context
// closes.
EffectPass::~EffectPass() {
    // Somebody else may hold a share of the controller, which must then no longer reach the callback.
    if (controller) controller->composeContext().close();
}

EffectTextureParam* EffectPass::findTextureParam(std::string_view samplerName) {
    const auto found = std::ranges::find(textureParams, samplerName, &EffectTextureParam::name);
    return found != textureParams.end() ? &*found : nullptr;
}

ProgramInUse loadEffectPackage(OpenglCtx& ctx, const FilterNode& node) {
    // This call comes first because it loads the package; the lookup can then find the program
    // even when the code is negative.
    const int32_t code = useFilterProgram(ctx, node).code;
    return {QZFindFilterProgram(ctx, &node, node.kind), code};
}

std::vector<FilterProgram*> passesOf(FilterProgram& first) {
    std::vector<FilterProgram*> passes{&first};
    for (const auto& later : first.laterPasses) passes.push_back(later.get());
    return passes;
}

FilterProgram* findPass(FilterProgram& first, std::string_view name) {
    for (FilterProgram* program : passesOf(first)) {
        if (equalsIgnoringCase(program->pass->name, name)) return program;
    }
    return nullptr;
}

int32_t QZAddEffectExtParam(FilterProgram* program, std::string name, float value) {
    if (!program || !program->pass) return errorCodeAt(5944, ErrorKind::Invalid);
    program->pass->floatParameters.push_back({.name = std::move(name), .value = value});
    return kOk;
}

}  // namespace tervyn
