// Compiling and linking. Drawing is in shader_program_draw.cpp and uniforms are in shader_program_uniforms.cpp.

#include "render/gl/shader_program.h"

#include "render/base/log_print.h"
#include "render/embedded.h"
#include "render/gl/gl_error.h"
#include "render/gl/gl_state.h"

namespace tervyn {
namespace {

// Serves shaders and programs alike, as the caller passes the matching pair of GL functions. The
// length GL reports includes the terminating null, so the text is meant to be printed through
// c_str().
template <typename GetInteger, typename GetLog>
std::string infoLog(GLuint id, GetInteger getInteger, GetLog getLog) {
    GLint length = 0;
    getInteger(id, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length), '\0');
    getLog(id, length, nullptr, text.data());
    return text;
}

// Nothing may precede a version line, so the prefix goes after it.
std::string withPrefix(std::string_view source, std::string_view prefix) {
    // With "#version 300 es" as the first line, the newline is at 15 and the prefix goes in at 16.
    // Without a version line it goes in at 0.
    const size_t position = source.starts_with("#version") ? source.find('\n') + 1 : 0;
    return std::string(source).insert(position, prefix);
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view fragmentSource)
    : ShaderProgram(embedded::kFullQuadVert, fragmentSource) {}

ShaderProgram::ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource)
    : vertexSource_(vertexSource), fragmentSource_(fragmentSource) {}

ShaderProgram::~ShaderProgram() = default;

bool ShaderProgram::compileAndLink() {
    // A linked program is not replaced; releaseProgram has to come first. The sources are kept for
    // that later compile.
    if (program_ || vertexSource_.empty() || fragmentSource_.empty()) return false;

    const GlShader vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource_);
    if (!vertexShader) {
        LogPrint(Severity::Error, kLogTag, "Shader compilation failed!");
        return false;
    }
    const GlShader fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentSource_);
    if (!fragmentShader) {
        LogPrint(Severity::Error, kLogTag, "Shader frag compilation failed!");
        return false;
    }
    // GL keeps attached shaders until their program is deleted.
    program_ = link(vertexShader, fragmentShader);
    if (!program_) {
        LogPrint(Severity::Error, kLogTag, "Could not link shader program!");
        return false;
    }
    // GL assigns uniform locations at link time, so they cannot be collected earlier.
    scanUniforms();
    return true;
}

bool ShaderProgram::useProgram() const {
    if (!program_) return false;
    // Asking GL, instead of remembering the last program used, stays right when other code has
    // changed it.
    if (static_cast<GLuint>(queryGlInteger(GL_CURRENT_PROGRAM)) == program_.id()) return true;
    glUseProgram(program_.id());
    return drainGlErrors("Use Program");
}

void ShaderProgram::releaseProgram() {
    program_.reset();
    // Locations belong to one link and may differ after the next, so what was gathered about them
    // goes with the program. Attributes, sampler names and the define prefix stay.
    uniforms_.clear();
    locations_.clear();
}

GlShader ShaderProgram::compileShader(GLenum type, std::string_view source) const {
    GlShader shader = GlShader::create(type);
    if (!shader) return {};
    const std::string text = withPrefix(source, definePrefix_);
    // Without a length array, GL reads up to a terminating null, which a string_view need not have
    // but this copy does. GL copies the source, so the text may go when the function returns.
    const char* pointer = text.c_str();
    glShaderSource(shader.id(), 1, &pointer, nullptr);
    glCompileShader(shader.id());

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    LogPrint(Severity::Error, kLogTag, "Shader compilation error %d:\n%s\n", static_cast<int>(type),
             infoLog(shader.id(), glGetShaderiv, glGetShaderInfoLog).c_str());
    return {};
}

GlProgram ShaderProgram::link(const GlShader& vertexShader, const GlShader& fragmentShader) {
    GlProgram program = GlProgram::create();
    if (!program) return {};
    for (const GLuint shader : {vertexShader.id(), fragmentShader.id()}) {
        glAttachShader(program.id(), shader);
        // On an early return the local handle deletes the half-built program.
        if (!drainGlErrors("glAttachShader")) return {};
    }
    // Attribute locations take effect only at the next link, so they must be bound before it.
    bindAttributeLocations(program.id());
    glLinkProgram(program.id());

    GLint linked = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &linked);
    if (linked) return program;
    const std::string log = infoLog(program.id(), glGetProgramiv, glGetProgramInfoLog);
    if (!log.empty()) LogPrint(Severity::Error, kLogTag, "Program Linker Error:\n%s\n", log.c_str());
    return {};
}

}  // namespace tervyn
