/*
 * Sets shader uniforms from plain numbers, vectors, matrices and dynamically typed values.
 * scanUniforms() records type and array size by location, and the array setters read that record
 * through prepareUniform() to check lengths and pick the GL call. Single numbers bypass the record
 * and leave type checks to GL. The scan therefore has to run on a linked program before the array
 * setters, which refuse a location they do not know.
 */
#include <algorithm>

#include "render/base/log_print.h"
#include "render/base/value.h"
#include "render/gl/gl_error.h"
#include "render/gl/shader_program.h"

namespace tervyn {
namespace {

constexpr GLsizei kMaxUniformNameLength = 128;
constexpr const char* kFloatUniform = "Uniform (float)";
constexpr const char* kIntUniform = "Uniform (int)";

// 0 for samplers and other types that take no array of numbers.
int componentsOf(GLenum type) {
    switch (type) {
        case GL_FLOAT:
        case GL_INT:
        case GL_BOOL: return 1;
        case GL_FLOAT_VEC2:
        case GL_INT_VEC2:
        case GL_BOOL_VEC2: return 2;
        case GL_FLOAT_VEC3:
        case GL_INT_VEC3:
        case GL_BOOL_VEC3: return 3;
        case GL_FLOAT_VEC4:
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
        case GL_FLOAT_MAT2: return 4;
        case GL_FLOAT_MAT3: return 9;
        case GL_FLOAT_MAT4: return 16;
        default: return 0;
    }
}

// Components must not be 0, which prepareUniform() rules out beforehand. A vec4 uniform accepts 8
// numbers, while 6 leave a remainder of 2 and are refused.
bool checkMultiple(const char* kind, const std::string& name, int components, int count) {
    if (count % components == 0) return true;
    LogPrint(Severity::Warning, kLogTag,
             "Shader Program: %s Value Error (%s): Value must be multiple of %d, but %d elements were passed!", kind,
             name.c_str(), components, count);
    return false;
}

bool uploadFloats(GLint location, GLenum type, GLsizei elements, const float* values) {
    switch (type) {
        case GL_FLOAT: glUniform1fv(location, elements, values); break;
        case GL_FLOAT_VEC2: glUniform2fv(location, elements, values); break;
        case GL_FLOAT_VEC3: glUniform3fv(location, elements, values); break;
        case GL_FLOAT_VEC4: glUniform4fv(location, elements, values); break;
        // GL_FALSE means no transposing, so matrix values have to arrive column by column.
        case GL_FLOAT_MAT2: glUniformMatrix2fv(location, elements, GL_FALSE, values); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(location, elements, GL_FALSE, values); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(location, elements, GL_FALSE, values); break;
        default: return false;
    }
    return drainGlErrors("Set Uniform Value");
}

bool uploadInts(GLint location, GLenum type, GLsizei elements, std::span<const int> values) {
    switch (type) {
        // Integers given for a float uniform are converted, because glUniform1iv is an error on a
        // float. The temporary vector lives until the call returns, and GL has copied the values
        // by then.
        case GL_FLOAT: glUniform1fv(location, elements, std::vector<float>(values.begin(), values.end()).data()); break;
        case GL_INT: glUniform1iv(location, elements, values.data()); break;
        case GL_INT_VEC2: glUniform2iv(location, elements, values.data()); break;
        case GL_INT_VEC3: glUniform3iv(location, elements, values.data()); break;
        case GL_INT_VEC4: glUniform4iv(location, elements, values.data()); break;
        default: return false;
    }
    return drainGlErrors("Set Uniform Value");
}

template <typename Number>
std::vector<Number> convertAll(const ValueVector& values, Number (Value::*convert)() const) {
    std::vector<Number> numbers;
    for (const Value& value : values) numbers.push_back((value.*convert)());
    return numbers;
}

// Empty unless every value is a pair.
std::vector<float> flattenPairs(const ValueVector& values) {
    std::vector<float> numbers;
    for (const Value& value : values) {
        const auto* pair = value.getIf<Value::Float2>();
        if (!pair) return {};
        numbers.insert(numbers.end(), pair->begin(), pair->end());
    }
    return numbers;
}

}  // namespace

GLint ShaderProgram::uniformLocation(std::string_view name) const {
    // Without a program nothing is cached, so a lookup made too early does not spoil a later one.
    // Otherwise GL is asked once per name and its answer is kept, even when it is -1.
    if (!program_) return -1;
    auto known = locations_.find(name);
    if (known == locations_.end()) {
        // GL needs a terminating zero, which a string_view does not promise.
        const std::string key(name);
        known = locations_.emplace(key, glGetUniformLocation(program_.id(), key.c_str())).first;
    }
    return known->second;
}

bool ShaderProgram::setUniformInt(GLint location, int value) {
    // GL silently ignores location -1, so it is caught here to let the caller see the failure. The
    // uniform's type is not looked up; a mismatch raises a GL error, which makes the result false.
    if (location == -1 || !useProgram()) return false;
    glUniform1i(location, value);
    return drainGlErrors("Set Uniform Value (int)");
}

bool ShaderProgram::setUniformFloat(GLint location, float value) {
    if (location == -1 || !useProgram()) return false;
    glUniform1f(location, value);
    return drainGlErrors("Set Uniform Value (float)");
}

bool ShaderProgram::setUniformFloats(GLint location, std::span<const float> values) {
    const Uniform* uniform = prepareUniform(location, values.size());
    if (!uniform) return false;
    const int components = componentsOf(uniform->type);
    if (!checkMultiple(kFloatUniform, uniform->name, components, static_cast<int>(values.size()))) return false;

    const auto needed = static_cast<size_t>(uniform->arraySize) * components;
    // Surplus numbers are ignored, because only arraySize elements are uploaded. Missing ones
    // become zero: a vec2 array of 4 needs 8 numbers, so with 6 given the last element is (0, 0).
    if (values.size() >= needed) return uploadFloats(location, uniform->type, uniform->arraySize, values.data());
    std::vector<float> padded(needed);
    std::ranges::copy(values, padded.begin());
    return uploadFloats(location, uniform->type, uniform->arraySize, padded.data());
}

bool ShaderProgram::setUniformInts(GLint location, std::span<const int> values) {
    const Uniform* uniform = prepareUniform(location, values.size());
    if (!uniform) return false;
    const int components = componentsOf(uniform->type);
    const int count = static_cast<int>(values.size());
    // Unlike floats, integers are neither padded nor cut. The division drops a remainder: 5
    // numbers for an ivec2 array of 2 give 5 / 2 = 2 and pass here, which is why checkMultiple()
    // still has to run below.
    if (count / components != uniform->arraySize) {
        LogPrint(Severity::Error, kLogTag,
                 "Shader Program: %s Value Error (%s): Expected value length %d (%d components), but received length "
                 "of %d (%d components)!",
                 kIntUniform, uniform->name.c_str(), uniform->arraySize, uniform->arraySize * components,
                 count / components, count);
        return false;
    }
    return checkMultiple(kIntUniform, uniform->name, components, count) &&
           uploadInts(location, uniform->type, uniform->arraySize, values);
}

bool ShaderProgram::setUniform(std::string_view name, std::span<const float> values) {
    return setUniformFloats(uniformLocation(name), values);
}

// The length check applies here too: two numbers fit a vec2, while a vec3 uniform refuses them
// with a warning.
bool ShaderProgram::setUniform(std::string_view name, Vec2 value) {
    return setUniformFloats(uniformLocation(name), std::array{value.x, value.y});
}

bool ShaderProgram::setUniform(std::string_view name, Vec3 value) {
    return setUniformFloats(uniformLocation(name), std::array{value.x, value.y, value.z});
}

bool ShaderProgram::setUniform(std::string_view name, const Color4F& value) {
    return setUniformFloats(uniformLocation(name), std::array{value.r, value.g, value.b, value.a});
}

bool ShaderProgram::setUniform(std::string_view name, const Mat4& value) {
    return setUniformFloats(uniformLocation(name), value.m);
}

void ShaderProgram::setUniformsFromStrings(const std::map<std::string, Value>& values) {
    for (const auto& [name, value] : values) {
        const GLint location = uniformLocation(name);
        // Names the shader does not have are skipped without a message. A refused value is logged
        // and the remaining ones are still applied.
        if (location != -1 && !setUniformValue(location, value)) {
            LogPrint(Severity::Warning, kLogTag, "Set \"%s\" value failed", name.c_str());
        }
    }
}

void ShaderProgram::scanUniforms() {
    GLint count = 0;
    glGetProgramiv(program_.id(), GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        char name[kMaxUniformNameLength] = {};
        Uniform uniform;
        glGetActiveUniform(program_.id(), index, kMaxUniformNameLength, nullptr, &uniform.arraySize, &uniform.type,
                           name);
        uniform.name = name;
        // GL lists an array as name[0], which shares its location with the plain name, so either
        // spelling leads to this entry. Members of uniform blocks have location -1 and are left
        // out.
        if (const GLint location = uniformLocation(name); location != -1) uniforms_[location] = std::move(uniform);
    }
}

// The uniform at the location, with the program made current, when it can take an array of numbers.
const ShaderProgram::Uniform* ShaderProgram::prepareUniform(GLint location, size_t valueCount) const {
    const auto entry = uniforms_.find(location);
    // Checked before useProgram(), so a refused value does not change the current program.
    if (entry == uniforms_.end() || valueCount == 0 || componentsOf(entry->second.type) == 0) return nullptr;
    return useProgram() ? &entry->second : nullptr;
}

bool ShaderProgram::setUniformValue(GLint location, const Value& value) {
    if (const auto* integer = value.getIf<int32_t>()) return setUniformInt(location, *integer);
    if (const auto* number = value.getIf<float>()) return setUniformFloat(location, *number);

    const auto* elements = value.getIf<ValueVector>();
    if (!elements || elements->empty()) return false;
    // The first element decides for the whole list: {1, 0.5} goes through asInt() entirely, while
    // {0.5, 1} goes through asFloat().
    switch (elements->front().type()) {
        case Value::Type::Float: return setUniformFloats(location, convertAll(*elements, &Value::asFloat));
        case Value::Type::Integer: return setUniformInts(location, convertAll(*elements, &Value::asInt));
        // If an element is not a pair, the flattened list is empty, and prepareUniform() turns a
        // count of 0 into a failure.
        case Value::Type::Float2: return setUniformFloats(location, flattenPairs(*elements));
        default: return false;
    }
}

}  // namespace tervyn
