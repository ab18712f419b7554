// The uniforms that a package declares or its script sets, and how they reach a program.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tervyn {

struct FilterProgram;

inline constexpr size_t kMaxUniformValues = 1024;
inline constexpr size_t kMatrixValues = 16;
inline constexpr std::string_view kTargetMatrixUniform = "targetMatrix";

enum class EffectUniformType { Int, Float, FloatArray, Matrix4x4 };

struct EffectUniformKey {
    double time = 0;  // seconds
    std::vector<double> values;
};

struct EffectUniform {
    // The script filter that owns the uniform; empty for a declared one until a filter claims it.
    std::string filterName;
    // Empty in an entry that only carries its filter's `visible` flag.
    std::string name;
    EffectUniformType type = EffectUniformType::Float;
    std::vector<EffectUniformKey> keys;  // in file order
    bool visible = false;
    bool declared = false;  // by the package, as against made by a script

    // The values of the first key frame, which is the one that scripts write; none without key frames.
    std::span<const double> values() const;
    // The values of the first key frame at or after `seconds`. The key frames repeat after the latest of them.
    std::span<const double> valuesAt(double seconds) const;
};

using EffectUniformList = std::vector<EffectUniform>;

// The first number of the last uniform of this filter and name, or `fallback`.
float uniformValueOr(const EffectUniformList& uniforms, std::string_view filterName, std::string_view name,
                     float fallback);

// Sets a uniform of the current program as the type that the shader gave it, so that no package can cause a GL error.
// Numbers that are missing from the first element are 0. Unknown names and samplers are skipped.
void loadUniform(FilterProgram& program, std::string_view name, std::span<const double> values);
void loadUniform(FilterProgram& program, std::string_view name, std::initializer_list<double> values);
void loadMatrix(FilterProgram& program, std::string_view name, std::span<const float, kMatrixValues> columns);

// Every uniform of the program's package, with its values at `seconds`.
void loadUniformsAt(FilterProgram& program, double seconds);
// Only those with a single value; the others stay as they are.
void loadSteadyUniforms(FilterProgram& program);

bool hasSampler(FilterProgram& program, std::string_view name);

}  // namespace tervyn
