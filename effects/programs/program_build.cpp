// Compiles and links filter programs.
#include <array>

#include "core/log.h"
#include "effects/filter_program.h"
#include "effects/programs/shader_text.h"
#include "render/base/log_print.h"
#include "render/context/gl_errors.h"
#include "render/context/quad.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr int32_t kVertexUnreadable = errorCodeAt(3502, ErrorKind::Invalid);
constexpr int32_t kFragmentUnreadable = errorCodeAt(3620, ErrorKind::Invalid);
constexpr int32_t kVertexNotCompiled = errorCodeAt(3782, ErrorKind::Invalid);
constexpr int32_t kFragmentNotCompiled = -3799;
constexpr int32_t kNotLinked = -3835;

template <typename GetLog>
std::string infoLog(GLuint object, GetLog getLog) {
    std::array<char, 4096> text{};
    getLog(object, text.size(), nullptr, text.data());
    return text.data();
}

bool isBuiltIn(const FilterProgram& program) {
    return program.vertex.path.empty() && program.fragment.path.empty() && program.effectKey.empty();
}

// A package's mistake is for its author to read in the SDK log; one in a built-in text is also ours.
void reportDriverMessage(const FilterProgram& program, const std::string& message, int32_t code) {
    ErrorLog(message.c_str(), __LINE__, code);
    if (isBuiltIn(program)) LogPrint(Severity::Error, kLogTag, "filter program %d: %s", program.kind, message.c_str());
}

// Empty when the text does not compile.
GlShader compile(const FilterProgram& program, GLenum stage, const std::string& text) {
    GlShader shader = GlShader::create(stage);
    const char* start = text.c_str();
    glShaderSource(shader.id(), 1, &start, nullptr);
    glCompileShader(shader.id());
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;

    const bool vertex = stage == GL_VERTEX_SHADER;
    const int32_t code = vertex ? kVertexNotCompiled : kFragmentNotCompiled;
    const std::string message = infoLog(shader.id(), glGetShaderInfoLog);
    ErrorLog(message.c_str(), __LINE__, code);
    reportDriverMessage(program, message, code);
    ErrorLog(vertex ? "vertex shader Compiled error !" : "fragment shader Compiled error !", __LINE__, code);
    return {};
}

void bindAttributes(GLuint id, bool shadersForm) {
    if (shadersForm) {
        glBindAttribLocation(id, Quad::kPositionAttribute, "attPosition");
        glBindAttribLocation(id, Quad::kCoordinateAttribute, "attUV");
    }
    // Shaders know the position by either name, and a pass of any form may have kept the general vertex text.
    glBindAttribLocation(id, Quad::kPositionAttribute, "vertexPosition");
    glBindAttribLocation(id, Quad::kPositionAttribute, "position");
    glBindAttribLocation(id, Quad::kCoordinateAttribute, "inputTextureCoordinate");
}

// Whether GL would draw with a program whose samplers all read one texture unit, as a package's do until it binds
// images. It does not when they differ in type, such as with a cube sampler beside the picture's.
bool canDraw(GLuint id) {
    GLint valid = GL_FALSE;
    glValidateProgram(id);
    glGetProgramiv(id, GL_VALIDATE_STATUS, &valid);
    return valid == GL_TRUE;
}

int32_t compileAndLink(FilterProgram& program, const std::string& vertexText, const std::string& fragmentText) {
    const GlShader vertex = compile(program, GL_VERTEX_SHADER, vertexText);
    if (!vertex) return kVertexNotCompiled;
    const GlShader fragment = compile(program, GL_FRAGMENT_SHADER, fragmentText);
    if (!fragment) return kFragmentNotCompiled;

    GlProgram linked = GlProgram::create();
    glAttachShader(linked.id(), vertex.id());
    glAttachShader(linked.id(), fragment.id());
    bindAttributes(linked.id(), program.shadersForm);
    glLinkProgram(linked.id());
    GLint status = GL_FALSE;
    glGetProgramiv(linked.id(), GL_LINK_STATUS, &status);
    if (status != GL_TRUE || (!isBuiltIn(program) && !canDraw(linked.id()))) {
        reportDriverMessage(program, infoLog(linked.id(), glGetProgramInfoLog), kNotLinked);
        return kNotLinked;
    }
    program.program = std::move(linked);
    return kOk;
}

int32_t QZLoadShaderProgram(FilterProgram& program) {
    const auto vertexText = vertexTextOf(program);
    const auto fragmentText = fragmentTextOf(program);
    const int32_t code = !vertexText     ? kVertexUnreadable
                         : !fragmentText ? kFragmentUnreadable
                                         : compileAndLink(program, *vertexText, *fragmentText);
    if (code == kOk) {
        QZLogWrite(SdkLogLevel::Debug, "QZLoadShaderProgram OUT\n");
        return kOk;
    }
    QZLogWrite(SdkLogLevel::Debug, fragmentText.value_or("").c_str());
    QZLogWrite(SdkLogLevel::Debug, vertexText.value_or("").c_str());
    ErrorLog("QZLoadShaderProgram OUT !Load shader ERROR !", __LINE__, code);
    return code;
}

}  // namespace

int32_t QZBuildFilterProgram(FilterProgram& program) {
    if (std::exchange(program.dirty, false)) {
        program.program.reset();
        program.locations.clear();
        program.shapes.clear();
        program.failure = 0;
    }
    if (program.program) return kOk;
    if (program.failure < 0) return program.failure;
    const int32_t code = QZLoadShaderProgram(program);
    if (code < 0) program.failure = code;
    return code;
}

}  // namespace tervyn
