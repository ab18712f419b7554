/*
 * Fills a program and its pass from one JSON object of a package's configuration, in either of two
 * forms: key-framed uniforms with separate texture parameters, or a plain uniform list in which
 * samplers are mixed with numbers. File names are resolved against the package folder, and one
 * that leads out of it ends the loading with an error, while other malformed entries are skipped
 * or replaced by defaults. Inputs are stored by name only; orderPasses later finds the passes
 * behind them, so QZNormalizeShadersConfig has to rename and chain its passes before that.
 */
#include "effects/package/pass_reader.h"

#include <algorithm>
#include <filesystem>

#include "effects/package/effect_pass.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMatrixSide = 4;
constexpr int32_t kFrameBufferInputIndex = 3;
constexpr std::string_view kSamplerType = "sampler2D";

std::string passNameOf(Json object) {
    return object["name"].isString() ? object["name"].stringOr() : createGuid();
}

std::optional<EffectUniformType> uniformTypeNamed(std::string_view name) {
    if (name == "int") return EffectUniformType::Int;
    if (name == "float") return EffectUniformType::Float;
    if (name == "floatArray" || name == "frameArray") return EffectUniformType::FloatArray;
    if (name == "Matrix4x4") return EffectUniformType::Matrix4x4;
    return std::nullopt;
}

std::vector<double> numbersOf(Json list) {
    std::vector<double> numbers;
    for (const Json element : list.children()) {
        if (numbers.size() < kMaxUniformValues) numbers.push_back(element.floatOr(0));
    }
    return numbers;
}

std::optional<std::vector<double>> matrixOf(Json rows) {
    std::vector<double> matrix;
    for (const Json row : rows.children()) {
        const std::vector<double> numbers = numbersOf(row);
        if (numbers.size() != kMatrixSide) return std::nullopt;
        matrix.insert(matrix.end(), numbers.begin(), numbers.end());
    }
    return matrix.size() == kMatrixValues ? std::optional(matrix) : std::nullopt;
}

// A scalar may also come as a list, of which the first element counts: 5 and [5, 7] both give 5.
// Only a malformed matrix yields nothing.
std::optional<std::vector<double>> valuesOf(Json value, EffectUniformType type) {
    const Json single = value.isArray() ? value.at(0) : value;
    switch (type) {
        case EffectUniformType::Int: return std::vector{static_cast<double>(single.intOr(0))};
        case EffectUniformType::Float: return std::vector{double{single.floatOr(0)}};
        case EffectUniformType::FloatArray: return numbersOf(value);
        case EffectUniformType::Matrix4x4: return matrixOf(value);
    }
    return std::nullopt;
}

// A file that does not exist leaves the shader as it was. False when the name leads out of the package.
bool readShader(ShaderSource& shader, Json name, const std::string& folder, bool enciphered) {
    if (!name.isString()) return true;
    const auto path = packageFile(folder, name.stringOr());
    if (path && fileExists(*path)) shader = {.path = *path, .enciphered = enciphered};
    return path.has_value();
}

void readInputs(EffectPass& pass, Json names) {
    int32_t index = 0;
    for (const Json name : elementsOf(names)) {
        if (name.isString()) pass.inputs.push_back({name.stringOr(), index});
        // Counts skipped elements too, so that an index is the position in the list: ["a", 3, "b"]
        // gives a index 0 and b index 2, which is what a sampler's inputEffectIndex is compared
        // with.
        ++index;
    }
}

// Keys stay in the order of the file. A frame whose value is no valid matrix is left out, so a
// uniform can end up without keys; setUniform checks for that before it touches the first key.
void readKeyFramedUniform(EffectPass& pass, Json entry) {
    const auto name = entry["paramName"].string();
    const auto type = uniformTypeNamed(entry["type"].stringOr());
    const std::vector<Json> frames = elementsOf(entry["frameArray"]);
    if (!name || !type || frames.empty()) return;

    EffectUniform& uniform = pass.uniforms.emplace_back(EffectUniform{.name = *name, .type = *type, .declared = true});
    for (const Json frame : frames) {
        if (!frame["time"] || !frame["value"]) continue;
        if (auto values = valuesOf(frame["value"], *type)) {
            uniform.keys.push_back({frame["time"].doubleOr(0), std::move(*values)});
        }
    }
}

// Image names start at the fragment shader's folder. Those of a list start at its parent instead, unless the shader
// lies beside "config.json".
bool readImageSources(ImageSequence& images, Json source, const FilterProgram& program, const std::string& folder) {
    // The fragment shader must have been read by now, since its path decides the base. For the
    // folder /p and the shader /p/shaders/a.frag, the single name x.png means /p/shaders/x.png; in
    // a list it means /p/x.png, unless /p/shaders holds config.json.
    fs::path base = fs::path(fileExists(program.fragment.path) ? fs::absolute(program.fragment.path).string() : folder)
                        .parent_path();
    if (source.isArray() && !fileExists(base / "config.json")) base = base.parent_path();
    const std::string baseInPackage = base.lexically_relative(folder).string();

    for (const Json name : source.isString() ? std::vector{source} : elementsOf(source)) {
        if (name.stringOr().empty()) continue;
        auto path = packageFile(base, name.stringOr());
        // A name may leave the base as long as it stays in the package: ../img/x.png from shaders
        // becomes shaders/../img/x.png, counted from the folder.
        if (!path) path = packageFile(folder, baseInPackage + "/" + name.stringOr());
        if (!path) return false;
        images.append(*path);
    }
    return true;
}

void readSampler(EffectPass& pass, const std::string& name, Json entry) {
    // A negative index becomes a huge size_t and fails the bound below.
    const auto index = static_cast<size_t>(entry["index"].intOr(0));
    if (entry["source"].stringOr() == "material" && index < pass.materialNames.size()) pass.materialNames[index] = name;
    pass.textureParams.push_back({.name = name});
}

void readPlainUniform(EffectPass& pass, Json entry) {
    const auto name = entry["name"].string();
    const auto typeName = entry["type"].string();
    if (!name || !typeName) return;
    // Sizes that the configuration computes are stored as names alone, and loadFrameUniforms fills
    // them with the target's size. The test ignores case, and a name with both words counts as
    // width.
    const auto isComputed = [&](std::string_view quantity) {
        return entry["value_func"].isString() && lowerCaseAscii(*name).find(quantity) != std::string::npos;
    };

    if (*typeName == kSamplerType) {
        if (entry["source"].isString()) readSampler(pass, *name, entry);
    } else if (isComputed("width")) {
        pass.widthName = *name;
    } else if (isComputed("height")) {
        pass.heightName = *name;
    } else if (const auto type = uniformTypeNamed(*typeName)) {
        // The single key at time 0 holds the value; a malformed matrix becomes zeros.
        const auto values = valuesOf(entry["value"], *type).value_or(std::vector<double>(kMatrixValues));
        pass.uniforms.push_back({.name = *name, .type = *type, .keys = {{0, values}}, .declared = true});
    }
}

void chainToPreviousPass(EffectPass& pass, Json uniforms, const std::string& previous) {
    for (const Json entry : elementsOf(uniforms)) {
        if (entry["source"].stringOr() != "frameBuffer") continue;
        if (EffectTextureParam* sampler = pass.findTextureParam(entry["name"].stringOr())) {
            sampler->inputEffectIndex = kFrameBufferInputIndex;
            // Replaces what inputEffect listed. Sampler and input carry the same index, by which
            // bindSamplers matches them.
            pass.inputs = {{previous, kFrameBufferInputIndex}};
        }
    }
}

}  // namespace

std::vector<Json> elementsOf(Json list) {
    return list.isArray() ? list.children() : std::vector<Json>{};
}

std::optional<std::string> packageFile(const std::string& folder, std::string_view name) {
    // A leading slash or backslash is dropped, so /a.png counts from the folder instead of the
    // root.
    name.remove_prefix(std::min(name.find_first_not_of("/\\"), name.size()));
    return pathInside(folder, name);
}

int32_t QZLoadEffectPass(FilterProgram& program, Json object, const std::string& folder,
                         const std::string& packageName) {
    EffectPass& pass = *program.pass;
    pass.name = passNameOf(object);
    // Asks the object rather than pass.name, which holds a generated identifier when the object
    // has no name.
    const bool enciphered = !packageName.empty() || !object["name"].stringOr().empty();
    if (!readShader(program.fragment, object["fragShader"], folder, enciphered)) return invalidError();
    if (!readShader(program.vertex, object["vertShader"], folder, enciphered)) return invalidError();

    for (const Json entry : elementsOf(object["uniformParams"])) readKeyFramedUniform(pass, entry);
    readInputs(pass, object["inputEffect"]);
    for (const Json entry : elementsOf(object["textureParams"])) {
        if (!entry["paramName"].isString()) continue;
        EffectTextureParam& sampler = pass.textureParams.emplace_back();
        sampler.name = entry["paramName"].stringOr();
        if (entry["inputEffectIndex"].isNumber()) sampler.inputEffectIndex = entry["inputEffectIndex"].intOr(0);
        if (!readImageSources(sampler.images, entry["source"], program, folder)) return invalidError();
    }
    return kOk;
}

int32_t QZLoadEffectShadersPass(FilterProgram& program, Json object, const std::string& folder) {
    EffectPass& pass = *program.pass;
    pass.name = passNameOf(object);
    program.shadersForm = true;
    if (!readShader(program.fragment, object["fragment"], folder, false)) return invalidError();
    if (!readShader(program.vertex, object["vertex"], folder, false)) return invalidError();

    readInputs(pass, object["inputEffect"]);
    for (const Json entry : elementsOf(object["uniforms"])) readPlainUniform(pass, entry);
    return kOk;
}

// `objects` must run parallel to `passes`. Chaining needs the previous pass's final name, so
// `previous` is taken after the suffix: two passes called blur become blur_0 and blur_1, and the
// second reads blur_0. Objects without uniforms keep their name and are left out of the chain,
// though they still count in the index.
void QZNormalizeShadersConfig(std::span<FilterProgram* const> passes, std::span<const Json> objects) {
    std::string previous;
    for (size_t index = 0; index < passes.size(); ++index) {
        const Json uniforms = objects[index]["uniforms"];
        if (!uniforms) continue;
        EffectPass& pass = *passes[index]->pass;
        if (!previous.empty()) chainToPreviousPass(pass, uniforms, previous);
        pass.name += formatText("_%zu", index);
        previous = pass.name;
    }
}

}  // namespace tervyn
