/*
 * Lets a script read a pass's configuration and change its uniforms and macros. Reads go through
 * several sources in a fixed order until one has a value; the frame member comes last and must be
 * filled before the script runs. Writes land in the lists of the program and its pass, which the
 * draw that follows the script picks up. Uniforms that the configuration declared keep their type,
 * while those that the script makes take the shape of each new value.
 */
#include "effects/package/shader_param_callback.h"

#include <algorithm>

#include "effects/package/effect_pass.h"
#include "effects/package/writing_reveal.h"
#include "platform/text.h"

namespace tervyn {
namespace {

// A script could otherwise grow these lists at every frame.
constexpr size_t kMaxUniforms = 4096;
constexpr size_t kMaxMacros = 256;
constexpr size_t kMaxNameLength = 127;

int32_t truncated(float value) {
    return Value(value).asInt();
}

Value listValue(std::span<const float> numbers) {
    ValueVector list;
    for (const float number : numbers) list.emplace_back(number);
    return Value(std::move(list));
}

// Text wins over a list, and a list over the single number.
Value lookUp(const std::vector<EffectNamedValue>& values, std::string_view key) {
    const auto entry = std::ranges::find(values, key, &EffectNamedValue::name);
    if (entry == values.end()) return {};
    if (!entry->text.empty()) return Value(entry->text);
    return entry->values.empty() ? Value(entry->value) : listValue(entry->values);
}

Value lookUp(const EffectUniformList& uniforms, std::string_view key) {
    const auto uniform = std::ranges::find(uniforms, key, &EffectUniform::name);
    if (uniform == uniforms.end() || uniform->values().empty()) return {};
    if (uniform->type == EffectUniformType::Int) return Value(static_cast<int32_t>(uniform->values().front()));
    if (uniform->type == EffectUniformType::Float) return Value(static_cast<float>(uniform->values().front()));
    // Arrays and matrices count as missing, so getConfiguration goes on to the frame's values.
    return {};
}

Value lookUp(const ScriptFrame& frame, std::string_view key) {
    if (key == "time") return Value(frame.time);
    if (key == "resolution") return listValue(std::array{frame.resolution.x, frame.resolution.y});
    if (key == "progress") return Value(frame.progress);
    if (key == "intensity") return Value(frame.intensity);
    return {};
}

// A declared uniform keeps its type and takes only what fits it: an array takes a vector or a 3 x 3 matrix.
void updateDeclared(EffectUniform& uniform, std::span<const float> values) {
    // Only the first key is written. setUniform has made sure that a key and at least one value
    // exist.
    std::vector<double>& stored = uniform.keys.front().values;
    const size_t count = values.size();
    switch (uniform.type) {
        case EffectUniformType::Int: stored.assign(1, truncated(values.front())); break;
        case EffectUniformType::Float: stored.assign(1, values.front()); break;
        case EffectUniformType::FloatArray:
            if (count != 2 && count != 3 && count != 4 && count != 9) break;
            // The array never shrinks: two values given to one of nine replace the first two and
            // leave seven.
            stored.resize(std::max(stored.size(), count));
            std::ranges::copy(values, stored.begin());
            break;
        case EffectUniformType::Matrix4x4:
            if (count >= kMatrixValues) stored.assign(values.begin(), values.begin() + kMatrixValues);
            break;
    }
}

// One that the script made follows whatever it is given.
void updateUndeclared(EffectUniform& uniform, std::span<const float> values) {
    values = values.first(std::min(values.size(), kMaxUniformValues));
    // The type follows the last call: one value makes a float, two or more an array.
    uniform.type = values.size() == 1 ? EffectUniformType::Float : EffectUniformType::FloatArray;
    // A uniform just made has no key yet.
    uniform.keys.resize(1);
    uniform.keys.front().values.assign(values.begin(), values.end());
}

// The name becomes shader text.
bool isMacroName(std::string_view name) {
    const auto isWordCharacter = [](char c) {
        return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    return !name.empty() && name.size() <= kMaxNameLength && std::ranges::all_of(name, isWordCharacter);
}

}  // namespace

QZShaderParamCallBack::QZShaderParamCallBack(FilterProgram& program) : program_(program) {}

QZShaderParamCallBack::~QZShaderParamCallBack() = default;

Value QZShaderParamCallBack::getConfiguration(std::string_view, std::string_view key) {
    const EffectPass& pass = *program_.pass;
    // What the host set wins over the package's configuration, and the frame's own time or
    // progress is used only when no other source has that key.
    Value value = ValueMapFind(frame.hostParameters, std::string(key));
    if (value.isNull()) value = lookUp(pass.scriptConfig, key);
    if (value.isNull()) value = lookUp(pass.floatParameters, key);
    if (value.isNull()) value = lookUp(pass.uniforms, key);
    if (value.isNull()) value = lookUp(frame, key);
    return value;
}

void QZShaderParamCallBack::switchShader(std::string_view filterName, bool visible) {
    EffectUniformList& uniforms = program_.pass->uniforms;
    if (const auto entry = std::ranges::find(uniforms, filterName, &EffectUniform::filterName);
        entry != uniforms.end()) {
        entry->visible = visible;
    } else if (uniforms.size() < kMaxUniforms) {
        // The new entry has neither name nor keys; it only records visibility, and setUniform
        // passes over it.
        uniforms.push_back({.filterName = std::string(filterName), .visible = visible});
    }
}

// Locations are looked up by name when the pass is drawn, so a new uniform needs no rebuild.
void QZShaderParamCallBack::setUniform(std::string_view filterName, std::string_view uniformName,
                                       std::span<const float> values) {
    if (uniformName.empty() || uniformName.size() > kMaxNameLength || values.empty()) return;
    EffectUniformList& uniforms = program_.pass->uniforms;
    for (EffectUniform& uniform : uniforms) {
        // Uniforms read from the configuration have no filter yet. Each one that the search
        // reaches goes to the filter of this call, even when its name does not match, so a later
        // call for another filter makes a uniform of its own.
        if (uniform.filterName.empty()) uniform.filterName = filterName;
        if (equalsIgnoringCase(uniform.filterName, filterName) && equalsIgnoringCase(uniform.name, uniformName) &&
            !uniform.keys.empty()) {
            return uniform.declared ? updateDeclared(uniform, values) : updateUndeclared(uniform, values);
        }
    }
    if (uniforms.size() >= kMaxUniforms) return;
    uniforms.push_back({.filterName = std::string(filterName), .name = std::string(uniformName)});
    updateUndeclared(uniforms.back(), values);
}

void QZShaderParamCallBack::enableMacro(std::string_view, std::string_view macroName, float value) {
    std::vector<ShaderMacro>& macros = program_.macros;
    const auto macro =
        std::ranges::find_if(macros, [&](const ShaderMacro& each) { return equalsIgnoringCase(each.name, macroName); });
    if (macro != macros.end()) {
        // Only a changed integer marks the program dirty; 1 set again at each frame costs no
        // rebuild.
        if (std::exchange(macro->value, truncated(value)) != truncated(value)) program_.dirty = true;
    } else if (isMacroName(macroName) && macros.size() < kMaxMacros) {
        macros.push_back({std::string(macroName), truncated(value)});
        program_.dirty = true;
    }
}

void QZShaderParamCallBack::enableWriting(bool enabled, int32_t mode) {
    // Made at the first call, even one that disables it, and kept from then on.
    if (!writing_) writing_ = std::make_unique<WritingReveal>();
    writing_->enable(enabled, mode);
}

bool QZShaderParamCallBack::getWritingTouchPoint(float progress, Vec2& point) {
    // Without a subject or an earlier enableWriting this is false and `point` stays as it was.
    return writing_ && subject_ && writing_->advance(*subject_, progress, point);
}

}  // namespace tervyn
