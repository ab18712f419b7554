/*
 * Finds or creates the filter program that a node asks for, in a cache kept in the context's
 * state. useFilterProgram skips adjustment nodes, then goes by kind to an effect package, a mask's
 * shader files or a built-in text; each path searches the cache first and adds a program on a
 * miss. What it finds or adds goes through putInUse, which builds it if needed and gives back a
 * program or an error code. QZFindFilterProgram follows the same choices without creating
 * anything.
 */
#include "effects/programs/program_cache.h"

#include "core/log.h"
#include "effects/filter_nodes.h"
#include "effects/programs/builtin_programs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// From here on a node does not pick its program; the kind alone does.
constexpr int32_t kFirstAdjustmentKind = 256;
constexpr size_t kProgramsBeforeTrimming = 10;
// Marks the empty record that stands for a package that failed to load, so that it is not read at every frame.
constexpr std::string_view kUnloadable = "unloadable";

constexpr int32_t kNoProgramNode = errorCodeAt(3933, ErrorKind::Invalid);
constexpr int32_t kNoKeySettings = errorCodeAt(4701, ErrorKind::Invalid);
constexpr int32_t kNoConfiguration = errorCodeAt(4774, ErrorKind::Invalid);
constexpr int32_t kUnknownKind = errorCodeAt(4885, ErrorKind::Invalid);

// Kinds 300, 256 and 9 in a row give the node of kind 9; a chain of adjustments alone gives null.
const FilterNode* firstProgramNode(const FilterNode* node) {
    while (node && node->kind >= kFirstAdjustmentKind) node = node->next;
    return node;
}

bool isAnimation(VideoFilterType kind) {
    return kind == VFT_ID_ANIMATION || kind == VFT_ID_ANIMATION_OTHER;
}

bool namesEffect(const FilterNode& node) {
    switch (node.kind) {
        case VFT_ID_SPECIAL_EFFECT:
        case VFT_ID_TRANSITION_OUT:
        case VFT_ID_TRANSITION_IN: return true;
        default: return isAnimation(node.kind);
    }
}

std::vector<ShaderMacro> macrosFor(const FilterNode& node) {
    const auto* settings = node.kind == VFT_ID_CHROMA_KEY ? nodeData<ChromaKeyData>(&node) : nullptr;
    return settings ? chromaKeyMacros(*settings) : std::vector<ShaderMacro>{};
}

FilterProgram* findBuiltin(OpenglCtx& ctx, VideoFilterType kind, const std::vector<ShaderMacro>& macros) {
    // The empty variant keeps out general programs that carry a colour chain's signature, which
    // could otherwise match by macros alone.
    return ctx.state<FilterProgramCache>().find(
        kind, [&](const FilterProgram& program) { return program.macros == macros && program.variant.empty(); });
}

FilterProgram* findEffect(OpenglCtx& ctx, const FilterNode& node) {
    const std::string_view path = nodeText(node);
    // A node without data accepts any cached program of its kind. Records of packages that failed
    // to load match as well, which keeps those packages from being loaded again.
    return ctx.state<FilterProgramCache>().find(node.kind, [&](const FilterProgram& program) {
        // Compared as the file system compares paths, so that two packages never share a program.
        return !node.data || path == program.effectKey;
    });
}

FilterProgram* findMask(OpenglCtx& ctx, const MaskData& mask) {
    return ctx.state<FilterProgramCache>().find(VFT_ID_MASK, [&](const FilterProgram& program) {
        return program.fragment.path == fieldText(mask.fragmentPath) &&
               program.vertex.path == fieldText(mask.vertexPath);
    });
}

int32_t loadEffect(OpenglCtx& ctx, FilterProgram& program, const FilterNode& node) {
    // A .json path names a configuration and other paths a fragment shader, but for
    // VFT_ID_TRANSITION_OUT even a .json path is taken as a shader.
    const bool configured = node.kind != VFT_ID_TRANSITION_OUT && fileExtension(program.effectKey) == ".json";
    if (isAnimation(node.kind) && !configured) return kNoConfiguration;
    (configured ? program.configPath : program.fragment.path) = program.effectKey;
    // A special effect goes on to QZLoadEffectConfig even with a plain shader path, while a
    // transition with one is done here and its shader is read at the build.
    if (!configured && node.kind != VFT_ID_SPECIAL_EFFECT) return kOk;

    const int32_t code = QZLoadEffectConfig(ctx, program, node);
    if (node.kind == VFT_ID_TRANSITION_IN) {
        QZLogPrint(SdkLogLevel::Info, "%s(%p) ret:%d\n", "QZUseFilterProgram", static_cast<void*>(&ctx), code);
    }
    return code;
}

FilterProgram& createEffect(OpenglCtx& ctx, const FilterNode& node) {
    auto program = std::make_unique<FilterProgram>(node.kind);
    program->effectKey = nodeText(node);
    if (const int32_t code = loadEffect(ctx, *program, node); code < 0) {
        // Starting over drops whatever the failed load had half filled in. The key lets findEffect
        // meet this record again, and QZBuildFilterProgram answers with the stored failure as long
        // as the program is not dirty.
        program = std::make_unique<FilterProgram>(node.kind);
        program->effectKey = nodeText(node);
        program->variant = kUnloadable;
        program->failure = code;
    }
    return ctx.state<FilterProgramCache>().add(std::move(program));
}

// A script hears how long its effect lasts from the render that seeks it, in the same frame and with the same clock.
ProgramInUse useEffect(OpenglCtx& ctx, const FilterNode& node) {
    FilterProgram* program = findEffect(ctx, node);
    return putInUse(program ? *program : createEffect(ctx, node));
}

ProgramInUse useMask(OpenglCtx& ctx, const MaskData& mask) {
    if (FilterProgram* known = findMask(ctx, mask)) return putInUse(*known);
    auto program = std::make_unique<FilterProgram>(VFT_ID_MASK);
    program->fragment = {.path = std::string(fieldText(mask.fragmentPath)), .enciphered = true};
    // This replaces the whole vertex source, including the general text that the constructor had
    // put there.
    program->vertex = {.path = std::string(fieldText(mask.vertexPath)), .enciphered = true};
    return putInUse(ctx.state<FilterProgramCache>().add(std::move(program)));
}

}  // namespace

ProgramInUse putInUse(FilterProgram& program) {
    const int32_t code = program.use();
    return {code == kOk ? &program : nullptr, code};
}

ProgramInUse useBuiltinProgram(OpenglCtx& ctx, VideoFilterType kind, const std::vector<ShaderMacro>& macros) {
    // A kind without a built-in text, such as VFT_ID_GENERAL, succeeds only if its program is
    // already in the cache.
    if (FilterProgram* known = findBuiltin(ctx, kind, macros)) return putInUse(*known);
    auto program = std::make_unique<FilterProgram>(kind);
    program->macros = macros;
    // The program is dropped before it reaches the cache, so an unknown kind leaves no record.
    if (!setBuiltinSources(*program)) return {.code = kUnknownKind};
    return putInUse(ctx.state<FilterProgramCache>().add(std::move(program)));
}

ProgramInUse useFilterProgram(OpenglCtx& ctx, const FilterNode& node) {
    const FilterNode* chosen = firstProgramNode(&node);
    if (!chosen) return {.code = kNoProgramNode};
    if (namesEffect(*chosen)) return useEffect(ctx, *chosen);
    if (chosen->kind == VFT_ID_MASK) {
        const auto* mask = nodeData<MaskData>(chosen);
        return mask ? useMask(ctx, *mask) : ProgramInUse{.code = invalidError()};
    }
    // Without this check, macrosFor would give an empty list and a program without KEYING would be
    // built instead of an error.
    if (chosen->kind == VFT_ID_CHROMA_KEY && !nodeData<ChromaKeyData>(chosen)) return {.code = kNoKeySettings};
    return useBuiltinProgram(ctx, chosen->kind, macrosFor(*chosen));
}

int32_t QZUseFilterProgram(OpenglCtx& ctx, const FilterNode* node, VideoFilterType kind) {
    if (node) return useFilterProgram(ctx, *node).code;
    // The key settings live in the node, so chroma key cannot be chosen by kind alone.
    return kind == VFT_ID_CHROMA_KEY ? kNoKeySettings : useBuiltinProgram(ctx, kind).code;
}

// Neither builds a program nor puts one in use, so the result may still be uncompiled or may have
// failed to compile. The choices must stay in step with useFilterProgram, or this would look for
// another program than the one that draws.
FilterProgram* QZFindFilterProgram(OpenglCtx& ctx, const FilterNode* node, VideoFilterType kind) {
    if (!node) return findBuiltin(ctx, kind, {});
    const FilterNode* chosen = firstProgramNode(node);
    if (!chosen) return nullptr;
    if (namesEffect(*chosen)) {
        FilterProgram* effect = findEffect(ctx, *chosen);
        return effect && effect->variant != kUnloadable ? effect : nullptr;
    }
    if (chosen->kind == VFT_ID_MASK) {
        const auto* mask = nodeData<MaskData>(chosen);
        return mask ? findMask(ctx, *mask) : nullptr;
    }
    return findBuiltin(ctx, chosen->kind, macrosFor(*chosen));
}

void trimAnimationPrograms(OpenglCtx& ctx) {
    auto& cache = ctx.state<FilterProgramCache>();
    // Nine programs are left alone; from ten on, unused ones of VFT_ID_ANIMATION are released, but
    // not those of VFT_ID_ANIMATION_OTHER.
    if (cache.count() >= kProgramsBeforeTrimming) cache.releaseUnused(VFT_ID_ANIMATION);
}

}  // namespace tervyn
