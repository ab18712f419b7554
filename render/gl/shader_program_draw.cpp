/*
 * Runs one shader pass: process() turns input frames into texture id and target pairs, then
 * render() binds them to texture units and draws indexed geometry or a single quad. The quad pairs
 * two corner arrays by index, filled beforehand by setSourceRect() and setTargetTransform().
 * Attributes stored by setVertexAttribute() reach GL just before the draw and are switched off
 * after it. GL errors are drained between steps, so a failure can be tied to the step that caused
 * it.
 */
#include "platform/units.h"
#include "render/base/log_print.h"
#include "render/gl/gl_error.h"
#include "render/gl/gl_frame.h"
#include "render/gl/gl_state.h"
#include "render/gl/shader_program.h"

namespace tervyn {
namespace {

constexpr const char* kPositionAttribute = "a_Position";
constexpr const char* kTexturePositionAttribute = "a_TexturePosition";

bool fail(const char* message) {
    LogPrint(Severity::Error, kLogTag, "%s", message);
    return false;
}

// Sets one value shared by the whole draw. GL reads this current value only while the attribute's
// array is disabled, hence the disable at the end. Null values or a component count outside 1 to 4
// are refused before GL is touched.
bool pushConstant(const VertexAttrib& attribute) {
    const auto* values = static_cast<const GLfloat*>(attribute.values);
    if (!values) return false;
    switch (attribute.components) {
        case 1: glVertexAttrib1fv(attribute.location, values); break;
        case 2: glVertexAttrib2fv(attribute.location, values); break;
        case 3: glVertexAttrib3fv(attribute.location, values); break;
        case 4: glVertexAttrib4fv(attribute.location, values); break;
        default: return false;
    }
    glDisableVertexAttribArray(attribute.location);
    return true;
}

void pushArray(const VertexAttrib& attribute) {
    // Without a client pointer, the offset counts from the start of the buffer bound to
    // GL_ARRAY_BUFFER at this moment, so that buffer has to be bound first.
    const void* data = attribute.values ? attribute.values : reinterpret_cast<const void*>(attribute.offset);
    glEnableVertexAttribArray(attribute.location);
    glVertexAttribPointer(attribute.location, attribute.components, attribute.type, attribute.normalized,
                          attribute.stride, data);
}

}  // namespace

bool ShaderProgram::process(const Inputs& inputs, GLFrameBufferHandle* output) {
    if (!isExecutable()) return fail("Shader not ready!");
    if (output) {
        if (!output->focusFrameBuffer()) return fail("Unable to focus frame buffer");
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::vector<InputTexture> textures;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // Empty inputs leave no gap: {A, null, B} puts A on unit 0 and B on unit 1, with the
        // sampler names of inputs 0 and 1.
        if (!inputs[i]) continue;
        if (inputs[i]->getTextureId() == 0) {
            LogPrint(Severity::Error, kLogTag, "invalid texture id at input: %d!", static_cast<int>(i));
            return false;
        }
        textures.push_back({inputs[i]->getTextureId(), inputs[i]->getTextureTarget()});
    }
    return render(textures) || fail("Unable to render frame");
}

bool ShaderProgram::processFrames(const std::vector<GLFrameImpl*>& inputs, GLFrameImpl* output) {
    return process(Inputs(inputs.begin(), inputs.end()), output);
}

bool ShaderProgram::render(std::span<const InputTexture> textures) {
    if (std::ssize(textures) >= queryGlInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS)) {
        return fail("ShaderProgram: Number of input textures is unsupported on this platform!");
    }
    if (!useProgram()) return fail("ShaderProgram: couldn't initialize gl for drawing!");

    // GL ES 3 rejects client-memory vertex pointers, which drawQuad() uses, while a vertex array
    // object other than 0 is bound.
    const DefaultVertexArrayScope vertexArray;
    onBeforeDraw();
    blend_.apply();
    if (!BindInputTextures(textures)) return fail("BindInputTextures failed");
    const bool drawn = drawMode_ == GL_TRIANGLES ? drawIndexed() : drawQuad();
    const bool clean = drainGlErrors("Rendering");
    popAttributes();
    return drawn && clean;
}

bool ShaderProgram::setVertexAttribute(const VertexAttrib& attribute) {
    if (attribute.location < 0) return false;
    // Only the pointer to the values is stored, so the memory behind it has to live until the
    // draw. A second call for the same location replaces the first.
    attributes_[attribute.location] = attribute;
    return true;
}

bool ShaderProgram::pushAttributes() const {
    for (const auto& [location, attribute] : attributes_) {
        if (!attribute.constant) {
            pushArray(attribute);
        } else if (!pushConstant(attribute)) {
            return false;
        }
        if (!drainGlErrors("Pushing Vertex Attributes")) return false;
    }
    return true;
}

bool ShaderProgram::popAttributes() const {
    for (const auto& [location, attribute] : attributes_) glDisableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return drainGlErrors("Popping Vertex Attributes");
}

void ShaderProgram::setSourceRect(const Rect& rect, int rotation) {
    const Vec2 a = rect.origin();
    const Vec2 b{rect.right(), rect.y};
    const Vec2 c{rect.x, rect.bottom()};
    const Vec2 d{rect.right(), rect.bottom()};
    // Entry i is the source point shown at entry i of targetQuad_, whose corners start as (0, 0),
    // (0, height), (width, 0), (width, height). Unrotated, the first entry is c, the corner at the
    // largest y, so source and target y run in opposite directions. At 90 the axes swap: going
    // down the target goes along x in the source.
    switch (rotation % kFullTurn) {
        case 90: sourceQuad_ = {a, b, c, d}; break;
        case 180: sourceQuad_ = {b, d, a, c}; break;
        case 270: sourceQuad_ = {d, c, b, a}; break;
        default: sourceQuad_ = {c, a, d, b}; break;
    }
}

void ShaderProgram::setTargetTransform(const TargetParams& params) {
    const auto [x, y, width, height] = params.rect;
    // A corner is first rotated about the pivot, then shifted to the rectangle's origin; the
    // optional matrix acts last.
    Matrix3 placement = Matrix3::translation(x, y) * Matrix3::rotation(kFullTurn - params.angle, params.pivot);
    if (params.matrix) placement = *params.matrix * placement;

    targetQuad_ = {{{0, 0}, {0, height}, {width, 0}, {width, height}}};
    for (Vec2& corner : targetQuad_) {
        // Mirrors inside the rectangle while the corner is still in its local coordinates: with
        // width 100, x = 0 becomes 100 and 100 becomes 0, so the covered area stays the same.
        if (params.flipX) corner.x = width - corner.x;
        if (params.flipY) corner.y = height - corner.y;
        corner = placement.toAffine().map(corner);
    }
    targetParams_ = params;
}

bool ShaderProgram::BindInputTextures(std::span<const InputTexture> textures) const {
    for (size_t i = 0; i < textures.size(); ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        if (!drainGlErrors("Activating Texture Unit")) return false;
        glBindTexture(textures[i].target, textures[i].id);
        if (!drainGlErrors("Binding Texture")) return false;

        const std::string name = samplerName(i);
        if (const GLint location = uniformLocation(name); location != -1) {
            glUniform1i(location, static_cast<GLint>(i));
        } else {
            LogPrint(Severity::Warning, kLogTag,
                     "ShaderProgram: Shader does not seem to support %zd number of inputs! Missing uniform '%s'!",
                     std::ssize(textures), name.c_str());
        }
        if (!drainGlErrors("Texture Variable Binding")) return false;
    }
    glActiveTexture(GL_TEXTURE0);
    return true;
}

std::string ShaderProgram::samplerName(size_t input) const {
    // Input 2 is tex_sampler_2 by default. Once names are given, an input beyond their count gets
    // an empty name, not the default one.
    if (samplerNames_.empty()) return "tex_sampler_" + std::to_string(input);
    return input < samplerNames_.size() ? samplerNames_[input] : std::string();
}

bool ShaderProgram::drawQuad() const {
    pushAttributes();
    // Stored attributes are pushed first because their offsets need the buffer bound on entry. The
    // quad pointers are client addresses, which GL would take for buffer offsets if a buffer were
    // still bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLint source = glGetAttribLocation(program_.id(), kTexturePositionAttribute);
    const GLint target = glGetAttribLocation(program_.id(), kPositionAttribute);
    if (source != -1) pushArray({.location = source, .components = 2, .values = sourceQuad_.data()});
    if (target != -1) pushArray({.location = target, .components = 2, .values = targetQuad_.data()});

    const bool pushed = drainGlErrors("Pushing vertex coordinates");
    if (pushed) glDrawArrays(drawMode_, 0, static_cast<GLsizei>(targetQuad_.size()));

    // Left enabled, these arrays would point into this object during other programs' draws.
    if (source != -1) glDisableVertexAttribArray(source);
    if (target != -1) glDisableVertexAttribArray(target);
    return pushed;
}

}  // namespace tervyn
