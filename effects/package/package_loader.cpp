// Reads an effect package into the programs of its passes.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/log.h"
#include "effects/embedded.h"
#include "effects/filter_program.h"
#include "effects/package/effect_pass.h"
#include "effects/package/package_script.h"
#include "effects/package/pass_order.h"
#include "effects/package/pass_reader.h"
#include "platform/files.h"
#include "platform/text.h"
#include "render/context/opengl_ctx.h"
#include "script/shader_param_callback.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// Every pass has a full-size target.
constexpr size_t kMaxPasses = 64;
// The uniforms, samplers and inputs of a pass are matched with one another at every frame.
constexpr size_t kMaxPassListLength = 1024;
// Later versions name their cipher key once for the whole package.
constexpr int32_t kLastVersionWithoutPackageName = 7;

// Kept in the context's state, so that the numbering runs on across packages and no two passes
// made with one context share a target key.
struct PassCounter {
    int64_t count = 0;
};

struct BuiltinTransitionEntry {
    std::string_view name;
    BuiltinTransition kind;
    int32_t pushX = 0;
    int32_t pushY = 0;
};

constexpr BuiltinTransitionEntry kBuiltinTransitions[] = {
    {"overlap", BuiltinTransition::Overlap},       {"blinkblack", BuiltinTransition::BlinkBlack},
    {"blinkwhite", BuiltinTransition::BlinkWhite}, {"up", BuiltinTransition::Up, 0, -1},
    {"down", BuiltinTransition::Down, 0, 1},       {"left", BuiltinTransition::Left, -1, 0},
    {"right", BuiltinTransition::Right, 1, 0},
};

// An entry with a direction gets the push shader, the others the fade shader: "up" sets PUSH_X to
// 0 and PUSH_Y to -1. The match is exact, and an unknown or empty name leaves the program as it
// is.
void loadBuiltinTransition(FilterProgram& program, std::string_view name) {
    const auto* entry = std::ranges::find(kBuiltinTransitions, name, &BuiltinTransitionEntry::name);
    if (entry == std::end(kBuiltinTransitions)) return;
    const bool pushes = entry->pushX != 0 || entry->pushY != 0;
    program.pass->transition = entry->kind;
    program.fragment = {.text = std::string(pushes ? embedded::kTransitionPushFrag : embedded::kTransitionFadeFrag)};
    if (pushes) program.macros = {{"PUSH_X", entry->pushX}, {"PUSH_Y", entry->pushY}};
}

// Absolute, and with its last separator. The path names the folder itself or a file in it.
std::string effectFolder(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    // The folder "/fx/a" and the file "/fx/a/config.json" both give "/fx/a/". File names are
    // appended to the result directly, so the separator must be there.
    return ((folderExists(path) ? full : full.parent_path()) / "").string();
}

std::vector<Json> membersOf(Json object) {
    return object.isObject() ? object.children() : std::vector<Json>{};
}

std::vector<EffectNamedValue> readScriptConfig(Json object, const std::string& folder) {
    std::vector<EffectNamedValue> values{{.name = std::string(qjs::kScriptRootPathKey), .text = folder}};
    for (const Json member : membersOf(object)) {
        values.push_back({.name = std::string(member.name()),
                          .value = member.isNumber() ? member.floatOr(0) : 0,
                          .text = member.stringOr()});
    }
    return values;
}

void readFloatParameters(FilterProgram& first, Json object) {
    for (const Json member : membersOf(object)) {
        const std::string name(member.name());
        if (member.isNumber()) {
            QZAddEffectExtParam(&first, name, member.floatOr(0));
        } else if (member.isString()) {
            QZAddEffectExtParam(&first, name, static_cast<float>(parseDouble(member.stringOr()).value_or(0)));
        } else if (member.isArray()) {
            std::vector<float>& values =
                first.pass->floatParameters.emplace_back(EffectNamedValue{.name = name}).values;
            for (const Json element : member.children()) {
                // Elements beyond the limit are dropped silently: of 1500, the first 1024 remain.
                if (values.size() < kMaxUniformValues) values.push_back(element.floatOr(0));
            }
        } else {
            QZLogWrite(SdkLogLevel::Warning, "Unknown type\n");
        }
    }
}

// The pass objects of a configuration and the form that they are written in.
struct PassList {
    std::vector<Json> objects;
    bool shadersForm = false;
};

// The first form that fits wins: the "other" list for sprites, an "effect" array, a "shaders"
// array, or else the root itself as the only pass. An empty "shaders" array also makes the root
// the pass, but still one of the shaders form.
PassList passListOf(Json root, VideoFilterType kind) {
    if (kind == VFT_ID_ANIMATION_OTHER) return {elementsOf(root["other"])};
    if (root["effect"].isArray()) return {root["effect"].children()};
    if (!root["shaders"].isArray()) return {{root}};
    return {root["shaders"].at(0) ? root["shaders"].children() : std::vector{root}, true};
}

// A pass of the "shaders" form may name the package's script; the last one that does counts.
std::string scriptNameOf(Json root, const PassList& list) {
    std::string name = root["script"].stringOr();
    if (list.shadersForm) {
        for (const Json object : list.objects) name = object["script"].stringOr(name);
    }
    return name;
}

bool hasOverlongList(Json pass) {
    return std::ranges::any_of(std::array{"uniformParams", "uniforms", "textureParams", "inputEffect"},
                               [&](const char* key) { return elementsOf(pass[key]).size() > kMaxPassListLength; });
}

void beginPass(OpenglCtx& ctx, FilterProgram& program) {
    // A new object each time, so nothing from an earlier load remains in the pass.
    program.pass = std::make_shared<EffectPass>();
    program.pass->id = target_key::kFirstPass + ctx.state<PassCounter>().count++;
}

FilterProgram& appendPass(OpenglCtx& ctx, FilterProgram& first) {
    // Held by unique_ptr so that the address stays put while the vector grows; the returned
    // reference and the raw pointers in drawOrder rely on it.
    FilterProgram& program = *first.laterPasses.emplace_back(std::make_unique<FilterProgram>(first.kind));
    program.configPath = first.configPath;
    beginPass(ctx, program);
    // A copy, so the first pass must have its script configuration before any pass is appended.
    program.pass->scriptConfig = first.pass->scriptConfig;
    return program;
}

int32_t readPasses(OpenglCtx& ctx, FilterProgram& first, Json root, const PassList& list, const std::string& folder) {
    if (list.objects.size() > kMaxPasses) return invalidError();
    // Version 8 and later pass the name on; version 7, or a file without a version, passes an
    // empty one.
    const std::string packageName =
        root["ver"].intOr(0) > kLastVersionWithoutPackageName ? root["name"].stringOr() : "";
    // Also without any pass object: the script still runs, and must know the folder that it is confined to.
    first.pass->scriptConfig = readScriptConfig(root["scriptConfig"], folder);

    for (const Json& object : list.objects) {
        if (hasOverlongList(object)) return invalidError();
        // Compares addresses, so the loop must go by reference: a copy would never be the front
        // element, and the first object would be appended as well.
        FilterProgram& program = &object == &list.objects.front() ? first : appendPass(ctx, first);
        const int32_t code = list.shadersForm ? QZLoadEffectShadersPass(program, object, folder)
                                              : QZLoadEffectPass(program, object, folder, packageName);
        if (code < 0) return code;
    }
    if (list.shadersForm && list.objects.size() > 1) QZNormalizeShadersConfig(passesOf(first), list.objects);
    return kOk;
}

}  // namespace

// The order of steps matters: the first pass is created, all passes are read, then put in drawing
// order, then the extra parameters are added, and the script starts last because it can look those
// parameters up. A negative code stops the load and leaves the passes read so far in place.
int32_t QZLoadEffectConfig(OpenglCtx& ctx, FilterProgram& first, const FilterNode& node) {
    beginPass(ctx, first);
    const std::string path = first.configPath.empty() ? first.fragment.path : first.configPath;
    const std::string folder = effectFolder(path);
    // A configPath names the configuration itself; otherwise config.json is looked for beside the
    // fragment shader.
    const JsonDocument document =
        path.empty() ? JsonDocument() : JsonDocument::load(first.configPath.empty() ? folder + "config.json" : path);
    const Json root = document.root();
    // Having no configuration is not an error: the program becomes a package of one pass, which is
    // its whole draw order.
    if (!root || root["builtIn"].isString()) {
        loadBuiltinTransition(first, root["builtIn"].stringOr());
        first.pass->drawOrder = {&first};
        return kOk;
    }

    const PassList list = passListOf(root, first.kind);
    const bool isSingleShader = list.shadersForm && list.objects.size() == 1;
    // Only a single pass of the shaders form falls back to 3 seconds; elsewhere a missing duration
    // gives 0.
    first.pass->duration = root["duration"].doubleOr(isSingleShader ? kDefaultEffectSeconds : 0);
    if (const int32_t code = readPasses(ctx, first, root, list, folder); code < 0) return code;
    // Sprites take their values from the animation's own script, so no parameters or script are
    // loaded for them, and drawOrder stays empty.
    if (first.kind == VFT_ID_ANIMATION_OTHER) return kOk;
    if (!orderPasses(first)) return invalidError();

    readFloatParameters(first, root["extPaint"]);
    const std::string script = scriptNameOf(root, list);
    return script.empty() ? kOk : loadPackageScript(ctx, first, folder, script, node.endTime - node.startTime);
}

}  // namespace tervyn
