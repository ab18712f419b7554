// The GL programs of filters and of effect packages, kept per render object. GL thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/gl/gl_object.h"
#include "tervyn_base/filter_node.h"

namespace tervyn {

struct EffectPass;
struct OpenglCtx;

// A shader as a text or, when that is empty, as a file.
struct ShaderSource {
    std::string text;
    std::string path;
    bool enciphered = false;
};

// Becomes a define line in front of the fragment shader.
struct ShaderMacro {
    std::string name;
    int32_t value = 0;

    bool operator==(const ShaderMacro&) const = default;
};

// A uniform as the shader declares it.
struct UniformShape {
    GLenum type = GL_NONE;
    GLint arraySize = 0;
};

// One program: of a built-in filter, of a mask, or of one pass of an effect package. Attribute 0 is the position and
// 1 the texture coordinate.
struct FilterProgram {
    // Starts with the general vertex text.
    explicit FilterProgram(VideoFilterType programKind);

    VideoFilterType kind;
    std::string variant;     // tells apart programs of one kind that are put together from different texts
    std::string effectKey;   // the path that the filter node named
    std::string configPath;  // that path, when it is a ".json" file
    ShaderSource vertex;
    ShaderSource fragment;
    std::vector<ShaderMacro> macros;
    bool shadersForm = false;  // the attributes are `attPosition` and `attUV`

    // Set when a macro has changed: the next use builds the program again.
    bool dirty = false;
    // The code of a failed load or build, which is not tried again until the program is dirty.
    int32_t failure = 0;

    // What the effect package says about this pass, and its script.
    std::shared_ptr<EffectPass> pass;
    // The first pass of an effect owns the others.
    std::vector<std::unique_ptr<FilterProgram>> laterPasses;

    GlProgram program;
    std::map<std::string, GLint, std::less<>> locations;
    std::map<std::string, UniformShape, std::less<>> shapes;  // of the active uniforms, once asked for

    // Builds the program if need be and makes it current. 1 or an error code.
    int32_t use();

    // -1 when the program has no such uniform. GL is asked once for each name.
    GLint location(std::string_view name);
    bool has(std::string_view name) { return location(name) >= 0; }
    // GL_NONE when the program has no such uniform. An element of an array has the shape of the array.
    UniformShape shapeOf(std::string_view name);

    // The setters need the program to be current, and skip a uniform that it does not have.
    void set(std::string_view name, int value);
    void set(std::string_view name, float value);
    void set(std::string_view name, float x, float y);
    // A float or vector, or an array of them, with `width` (1 to 4) components each.
    void setVectors(std::string_view name, int width, std::span<const float> values);
    void setMatrix(std::string_view name, std::span<const float, 16> columns);
    // Binds a texture to a unit and points a sampler at it.
    void setTexture(std::string_view name, int unit, GLuint texture, GLenum target = GL_TEXTURE_2D);
};

// Compiles and links a program that is not built or is dirty. 1 or an error code.
int32_t QZBuildFilterProgram(FilterProgram& program);

// Finds or creates a program and makes it current. With a node it is the program of the first node from there on with
// a kind below 256, which for effects and masks depends on the files it names; without one it is that of `kind`.
// 1 or an error code.
int32_t QZUseFilterProgram(OpenglCtx& ctx, const FilterNode* node, VideoFilterType kind);

// The same lookup, which creates and builds nothing. Null also for a package that failed to load.
FilterProgram* QZFindFilterProgram(OpenglCtx& ctx, const FilterNode* node, VideoFilterType kind);

// A program that is current, or null and the reason.
struct ProgramInUse {
    FilterProgram* program = nullptr;
    int32_t code = 0;

    explicit operator bool() const { return program != nullptr; }
    FilterProgram* operator->() const { return program; }
    FilterProgram& operator*() const { return *program; }
};

// QZUseFilterProgram and QZFindFilterProgram in one.
ProgramInUse useFilterProgram(OpenglCtx& ctx, const FilterNode& node);

// The same for a built-in kind; each set of macros is a program of its own.
ProgramInUse useBuiltinProgram(OpenglCtx& ctx, VideoFilterType kind, const std::vector<ShaderMacro>& macros = {});

// Once a render object holds ten programs, releases the animation programs that nobody asked for since the last call.
// Call it between frames.
void trimAnimationPrograms(OpenglCtx& ctx);

// Reads the effect package that `first.configPath` or `first.fragment.path` names into `first` and its later passes.
// 1, also when there is nothing to read, or an error code.
int32_t QZLoadEffectConfig(OpenglCtx& ctx, FilterProgram& first, const FilterNode& node);

}  // namespace tervyn
