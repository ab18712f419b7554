/*
 * Turns the numbers of a package or script, kept as doubles, into GL uniform calls of the type
 * that the shader declares. valuesAt picks a key frame, loadUniform asks the program for the
 * uniform's type and array size, and Upload cuts, pads and converts the numbers to fit. The
 * glUniform calls act on the program in use, so the caller must have made it current. The loaders
 * that walk a program's uniforms also need its pass to be set.
 */
#include "effects/package/effect_uniform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>

#include "effects/filter_program.h"
#include "effects/package/effect_pass.h"

namespace tervyn {
namespace {

// Times arrive as single-precision percentages, so one that names a key frame may lie just behind it.
constexpr double kKeyTimeTolerance = 1e-5;

using MatrixSetter = void (*)(GLint, GLsizei, GLboolean, const GLfloat*);

// The numbers of one uniform, cut to whole elements of its GL type.
class Upload {
public:
    Upload(GLint location, GLint arraySize, std::span<const double> values)
        : location_(location), arraySize_(static_cast<size_t>(arraySize)), values_(values) {}

    template <typename Number>
    void as(size_t components, void (*set)(GLint, GLsizei, const Number*)) const {
        const std::vector<Number> numbers = convert<Number>(components);
        set(location_, static_cast<GLsizei>(numbers.size() / components), numbers.data());
    }

    void asMatrix(size_t components, MatrixSetter set, bool rowMajor = false) const {
        const std::vector<GLfloat> numbers = convert<GLfloat>(components);
        set(location_, static_cast<GLsizei>(numbers.size() / components), rowMajor, numbers.data());
    }

private:
    template <typename Number>
    std::vector<Number> convert(size_t components) const {
        using Limits = std::numeric_limits<Number>;
        // Whole elements only, at least one and at most the array's length. For a vec4 array of 2,
        // six values give 6 / 4 = 1 element, so the last two are dropped; two values give 0,
        // raised to 1, and the other two numbers stay 0.
        std::vector<Number> numbers(std::clamp<size_t>(values_.size() / components, 1, arraySize_) * components);
        for (size_t index = 0; index < std::min(numbers.size(), values_.size()); ++index) {
            // Casting a double that the target type cannot hold is undefined, hence the clamp. It
            // lets NaN through, which a float can hold but an integer cannot, so integers get 0.
            const double value = std::isnan(values_[index]) && Limits::is_integer ? 0 : values_[index];
            numbers[index] = static_cast<Number>(std::clamp<double>(value, Limits::lowest(), Limits::max()));
        }
        return numbers;
    }

    GLint location_;
    size_t arraySize_;
    std::span<const double> values_;
};

}  // namespace

std::span<const double> EffectUniform::values() const {
    return keys.empty() ? std::span<const double>() : keys.front().values;
}

std::span<const double> EffectUniform::valuesAt(double seconds) const {
    if (keys.size() < 2) return values();
    const double latest = std::ranges::max(keys | std::views::transform(&EffectUniformKey::time));
    // With keys at 1 and 2 seconds, 2.5 wraps to just under 0.5 and gives the key at 1. Exactly 2
    // becomes 1.99999 and still gives the key at 2; without the tolerance it would wrap to 0 and
    // give the key at 1. When no key lies after 0 there is no period to wrap by, so the default
    // length stands in.
    const double time = std::fmod(seconds - kKeyTimeTolerance, latest > 0 ? latest : kDefaultEffectSeconds);
    const auto key = std::ranges::find_if(keys, [&](const EffectUniformKey& each) { return each.time >= time; });
    // When no key lies after 0, none is found once the time has moved on, and the first one holds.
    return key != keys.end() ? key->values : values();
}

float uniformValueOr(const EffectUniformList& uniforms, std::string_view filterName, std::string_view name,
                     float fallback) {
    for (const EffectUniform& uniform : uniforms) {
        if (uniform.filterName == filterName && uniform.name == name && !uniform.values().empty()) {
            fallback = static_cast<float>(uniform.values().front());
        }
    }
    return fallback;
}

void loadUniform(FilterProgram& program, std::string_view name, std::span<const double> values) {
    const UniformShape shape = program.shapeOf(name);
    if (values.empty() || shape.type == GL_NONE) return;
    const Upload upload(program.location(name), shape.arraySize, values);
    switch (shape.type) {
        case GL_FLOAT:
        // GL takes a nonzero float as true, so 0.5 sets a bool, where a cast to int would make it
        // false.
        case GL_BOOL: return upload.as(1, glUniform1fv);
        case GL_FLOAT_VEC2:
        case GL_BOOL_VEC2: return upload.as(2, glUniform2fv);
        case GL_FLOAT_VEC3:
        case GL_BOOL_VEC3: return upload.as(3, glUniform3fv);
        case GL_FLOAT_VEC4:
        case GL_BOOL_VEC4: return upload.as(4, glUniform4fv);
        case GL_INT: return upload.as(1, glUniform1iv);
        case GL_INT_VEC2: return upload.as(2, glUniform2iv);
        case GL_INT_VEC3: return upload.as(3, glUniform3iv);
        case GL_INT_VEC4: return upload.as(4, glUniform4iv);
        case GL_UNSIGNED_INT: return upload.as(1, glUniform1uiv);
        case GL_UNSIGNED_INT_VEC2: return upload.as(2, glUniform2uiv);
        case GL_UNSIGNED_INT_VEC3: return upload.as(3, glUniform3uiv);
        case GL_UNSIGNED_INT_VEC4: return upload.as(4, glUniform4uiv);
        case GL_FLOAT_MAT2: return upload.asMatrix(4, glUniformMatrix2fv);
        // Filters send their target matrix row by row.
        case GL_FLOAT_MAT3: return upload.asMatrix(9, glUniformMatrix3fv, name == kTargetMatrixUniform);
        case GL_FLOAT_MAT4: return upload.asMatrix(kMatrixValues, glUniformMatrix4fv);
        default: return;
    }
}

void loadUniform(FilterProgram& program, std::string_view name, std::initializer_list<double> values) {
    loadUniform(program, name, std::span(values.begin(), values.size()));
}

void loadMatrix(FilterProgram& program, std::string_view name, std::span<const float, kMatrixValues> columns) {
    // Widening to double and back loses nothing, so matrices can share the path of the other
    // uniforms.
    loadUniform(program, name, std::vector<double>(columns.begin(), columns.end()));
}

void loadUniformsAt(FilterProgram& program, double seconds) {
    for (const EffectUniform& uniform : program.pass->uniforms) {
        loadUniform(program, uniform.name, uniform.valuesAt(seconds));
    }
}

void loadSteadyUniforms(FilterProgram& program) {
    for (const EffectUniform& uniform : program.pass->uniforms) {
        if (uniform.keys.size() == 1) loadUniform(program, uniform.name, uniform.values());
    }
}

bool hasSampler(FilterProgram& program, std::string_view name) {
    return program.shapeOf(name).type == GL_SAMPLER_2D && program.has(name);
}

}  // namespace tervyn
