/*
 * Reads a mask package's JSON description into a MediaMask. Names and files are checked first,
 * each file name being resolved against the folder of the description, and the mask is assigned
 * only once all of them have passed. The uniform parameters follow as a single entry at the base
 * time.
 */
#include "effects/mask_config.h"

#include <optional>
#include <span>

#include "core/json.h"
#include "effects/filter_data.h"
#include "platform/files.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// Empty for a name that is no parameter of floats.
std::span<float> floatsNamed(QZMaskParam& param, std::string_view name) {
    // The spans point into `param`, so writing through the returned one sets the field itself, and
    // a single float is handled like an array of one.
    const std::pair<std::string_view, std::span<float>> fields[] = {
        {"size", param.size},
        {"degrees", {&param.degrees, 1}},
        {"distance", {&param.distance, 1}},
        {"featherStep", {&param.featherStep, 1}},
        {"edgeSize", {&param.edgeSize, 1}},
        {"edgeColor", param.edgeColor},
        {"center", param.center},
        {"topLeft", param.topLeft},
        {"topRight", param.topRight},
        {"bottomRight", param.bottomRight},
        {"bottomLeft", param.bottomLeft},
        {"cornerRadius", {&param.cornerRadius, 1}},
    };
    for (const auto& [fieldName, floats] : fields) {
        if (fieldName == name) return floats;
    }
    return {};
}

QZMaskParam readParams(Json uniforms) {
    QZMaskParam param{};
    for (const Json uniform : uniforms.children()) {
        const std::string name = uniform["paramName"].stringOr();
        // Only the first entry of a parameter's frame array is read; later ones have no effect.
        const Json value = uniform["frameArray"].at(0)["value"];
        if (name == "invert") param.invert = value.intOr(0);
        const std::span<float> floats = floatsNamed(param, name);
        // A scalar is read from the value itself, an array element by element, with 0 for what
        // gives no number. An unknown name has an empty span and is skipped.
        for (size_t i = 0; i < floats.size(); ++i) floats[i] = (floats.size() == 1 ? value : value.at(i)).floatOr(0);
    }
    return param;
}

std::optional<std::string> fileOfPackage(const std::string& folder, Json name) {
    const std::string relative = name.stringOr();
    auto path = relative.empty() ? std::nullopt : pathInside(folder, relative);
    // A path that reaches the size limit is refused like a bad name, not cut short.
    return path && path->size() < kMaskTextSize ? path : std::nullopt;
}

}  // namespace

int32_t QZLoadMaskConfig(const std::string& path, MediaMask& mask) {
    const JsonDocument document = JsonDocument::load(path);
    if (!document) return errorCode(ErrorKind::CannotOpen);
    const Json root = document.root();
    const std::string folder = path.find('/') == std::string::npos ? "./" : GetPathDirUtf8(path, true);

    const auto name = root["name"].string();
    if (!name || name->size() >= kMaskTextSize) return errorCodeAt(83, ErrorKind::Invalid);
    const auto fragment = fileOfPackage(folder, root["fragShader"]);
    if (!fragment) return errorCodeAt(89, ErrorKind::Invalid);
    const auto vertex = fileOfPackage(folder, root["vertShader"]);
    if (!vertex) return errorCodeAt(94, ErrorKind::Invalid);
    const Json source = root["textureParams"].at(0)["source"];
    // The texture is optional: no name gives an empty path, which passes the check below. Only a
    // name that is present but unusable fails.
    const auto texture = source.stringOr().empty() ? std::string() : fileOfPackage(folder, source);
    if (!texture) return invalidError();

    // Replaces the whole mask, so parameters from an earlier load do not survive, even when the
    // new description has no uniform array.
    mask = {.name = *name, .vertexPath = *vertex, .fragmentPath = *fragment, .texturePath = *texture};
    if (const Json uniforms = root["uniformParams"]; uniforms.isArray()) {
        mask.params.push_back({kMaskBaseTime, readParams(uniforms)});
    }
    return kOk;
}

}  // namespace tervyn
