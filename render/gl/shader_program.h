#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/base/color.h"
#include "render/base/matrix3.h"
#include "render/gl/blend_func.h"
#include "render/gl/gl_handles.h"
#include "render/gl/gl_object.h"

namespace tervyn {

class GLFrameImpl;
class Value;

struct VertexAttrib {
    GLint location = -1;
    GLint components = 0;
    GLenum type = GL_FLOAT;
    bool normalized = false;
    GLsizei stride = 0;
    size_t offset = 0;             // into the bound buffer; used when `values` is null
    const void* values = nullptr;  // client-side data, or the floats of a constant; must outlive the draws
    bool constant = false;
};

// Where the full-quad draw puts its picture.
struct TargetParams {
    Rect rect;
    std::optional<Matrix3> matrix = std::nullopt;  // acts after the placement
    float angle = 0;                               // degrees, turning the y axis towards the x axis
    Vec2 pivot = {};                               // pixels from the rectangle's origin
    bool flipX = false;
    bool flipY = false;
};

// A GL program with what it needs to draw: by default one textured quad. It owns its GL objects, so it is used and
// destroyed on the GL thread. A failure is logged and gives false.
class ShaderProgram {
public:
    using Corners = std::array<Vec2, 4>;
    using Inputs = std::vector<const GLTextureHandle*>;

    struct InputTexture {
        GLuint id = 0;
        GLenum target = GL_TEXTURE_2D;
    };

    // Uses the pass-through vertex shader, which provides `varying vec4 v_TexturePosition`.
    explicit ShaderProgram(std::string_view fragmentSource);
    ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource);
    virtual ~ShaderProgram();

    // False when already linked.
    bool compileAndLink();
    bool isExecutable() const { return static_cast<bool>(program_); }
    GLuint programId() const { return program_.id(); }
    bool useProgram() const;

    // Deletes the GL objects; the program can be compiled again.
    virtual void releaseProgram();

    // Clears the output and draws into it; without an output, draws into the bound frame buffer. Null inputs are
    // skipped and the others go to the samplers in order.
    bool process(const Inputs& inputs, GLFrameBufferHandle* output);
    bool processFrames(const std::vector<GLFrameImpl*>& inputs, GLFrameImpl* output);
    bool processInput(const GLTextureHandle* input) { return process({input}, nullptr); }
    bool processInputs(const Inputs& inputs) { return process(inputs, nullptr); }
    bool render(std::span<const InputTexture> textures);

    // -1 when the program is not linked or has no such uniform.
    GLint uniformLocation(std::string_view name) const;

    // These make the program current. Location -1 gives false without a word.
    bool setUniformInt(GLint location, int value);
    bool setUniformFloat(GLint location, float value);

    // The uniform's own type decides how the values are grouped. Array elements that get no floats become zero;
    // integers must fill the array.
    bool setUniformFloats(GLint location, std::span<const float> values);
    bool setUniformInts(GLint location, std::span<const int> values);

    bool setUniform(std::string_view name, int value) { return setUniformInt(uniformLocation(name), value); }
    bool setUniform(std::string_view name, float value) { return setUniformFloat(uniformLocation(name), value); }
    bool setUniform(std::string_view name, std::span<const float> values);
    bool setUniform(std::string_view name, Vec2 value);
    bool setUniform(std::string_view name, Vec3 value);
    bool setUniform(std::string_view name, const Color4F& value);
    bool setUniform(std::string_view name, const Mat4& value);

    // Takes integers, floats and vectors of integers, floats or float pairs. Unknown names are skipped.
    void setUniformsFromStrings(const std::map<std::string, Value>& values);

    // Adds the description or replaces the one at its location.
    bool setVertexAttribute(const VertexAttrib& attribute);
    bool pushAttributes() const;
    bool popAttributes() const;

    // The part of the input to draw, in texture units, turned by 0, 90, 180 or 270 degrees. It pairs with
    // setTargetTransform, and rotation 0 then puts the texture's first row at the target's largest y.
    void setSourceRect(const Rect& rect, int rotation = 0);
    void setTargetTransform(const TargetParams& params);

    // The arguments of the last setTargetTransform.
    const std::optional<TargetParams>& targetParams() const { return targetParams_; }

    // Off by default.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& blendFunc() const { return blend_; }

    // Lines put in front of both shaders at the next compile.
    void setDefinePrefix(std::string prefix) { definePrefix_ = std::move(prefix); }

    // Input i goes to the i-th name; without names, to "tex_sampler_" and i.
    void setSamplerNames(std::vector<std::string> names) { samplerNames_ = std::move(names); }

    // GL_TRIANGLES selects drawIndexed; any other mode draws the source quad onto the target quad.
    void setDrawMode(GLenum mode) { drawMode_ = mode; }

protected:
    // Runs between attaching the shaders and linking.
    virtual void bindAttributeLocations(GLuint /*programId*/) {}
    virtual void onBeforeDraw() {}

    // Binds its own buffers, pushes the attributes and draws.
    virtual bool drawIndexed() { return false; }

private:
    struct Uniform {
        std::string name;
        GLint arraySize = 0;
        GLenum type = 0;
    };

    GlShader compileShader(GLenum type, std::string_view source) const;
    GlProgram link(const GlShader& vertexShader, const GlShader& fragmentShader);
    void scanUniforms();
    const Uniform* prepareUniform(GLint location, size_t valueCount) const;
    bool setUniformValue(GLint location, const Value& value);
    bool BindInputTextures(std::span<const InputTexture> textures) const;
    std::string samplerName(size_t input) const;
    bool drawQuad() const;

    std::string vertexSource_;
    std::string fragmentSource_;
    std::string definePrefix_;
    GlProgram program_;
    std::map<GLint, Uniform> uniforms_;
    mutable std::map<std::string, GLint, std::less<>> locations_;
    std::map<GLint, VertexAttrib> attributes_;
    std::vector<std::string> samplerNames_;
    Corners sourceQuad_{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
    Corners targetQuad_{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
    std::optional<TargetParams> targetParams_;
    GLenum drawMode_ = GL_TRIANGLE_STRIP;
    BlendFunc blend_;
};

}  // namespace tervyn
