/*
 * Wraps a GL program so that its uniforms can be set by name. The use method builds the program if
 * needed and makes it current, which must come before the setters, since glUniform calls write to
 * the current program. Locations and shapes are looked up on demand and kept until
 * QZBuildFilterProgram clears them for a rebuild.
 */
#include "effects/filter_program.h"

#include "effects/embedded.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

std::string_view withoutSubscript(std::string_view name) {
    // GL lists an array with its first subscript, so "tint[0]" becomes "tint" here. The result is
    // a view into the argument and must not outlive it.
    return name.ends_with(']') ? name.substr(0, name.rfind('[')) : name;
}

auto activeUniforms(GLuint program) {
    GLint count = 0;
    GLint longestName = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longestName);
    decltype(FilterProgram::shapes) shapes;
    std::string name(static_cast<size_t>(longestName), '\0');
    for (GLint index = 0; index < count; ++index) {
        UniformShape shape;
        glGetActiveUniform(program, index, longestName, nullptr, &shape.arraySize, &shape.type, name.data());
        shapes.emplace(withoutSubscript(name.c_str()), shape);
    }
    return shapes;
}

}  // namespace

FilterProgram::FilterProgram(VideoFilterType programKind)
    : kind(programKind), vertex{.text = std::string(embedded::kGeneralVert)} {}

int32_t FilterProgram::use() {
    const int32_t code = QZBuildFilterProgram(*this);
    if (code == kOk) glUseProgram(program.id());
    return code;
}

GLint FilterProgram::location(std::string_view name) {
    if (!program) return -1;
    auto known = locations.find(name);
    // A name that the program lacks is kept too, as -1, so GL is asked once per name; glUniform
    // calls ignore that location.
    if (known == locations.end()) {
        const std::string terminated(name);
        known = locations.emplace(terminated, glGetUniformLocation(program.id(), terminated.c_str())).first;
    }
    return known->second;
}

UniformShape FilterProgram::shapeOf(std::string_view name) {
    if (program && shapes.empty()) shapes = activeUniforms(program.id());
    const auto found = shapes.find(withoutSubscript(name));
    return found != shapes.end() ? found->second : UniformShape{};
}

void FilterProgram::set(std::string_view name, int value) {
    glUniform1i(location(name), value);
}

void FilterProgram::set(std::string_view name, float value) {
    glUniform1f(location(name), value);
}

void FilterProgram::set(std::string_view name, float x, float y) {
    glUniform2f(location(name), x, y);
}

void FilterProgram::setVectors(std::string_view name, int width, std::span<const float> values) {
    const auto upload = width == 1   ? glUniform1fv
                        : width == 2 ? glUniform2fv
                        : width == 3 ? glUniform3fv
                                     : glUniform4fv;
    // GL wants the number of vectors: 6 floats of width 2 make 3, and 7 also make 3, with the last
    // float dropped.
    upload(location(name), static_cast<GLsizei>(values.size()) / width, values.data());
}

void FilterProgram::setMatrix(std::string_view name, std::span<const float, 16> columns) {
    // Uploading a matrix to a uniform of another type is a GL error, so a missing or differently
    // typed one is passed over.
    if (shapeOf(name).type == GL_FLOAT_MAT4) glUniformMatrix4fv(location(name), 1, GL_FALSE, columns.data());
}

void FilterProgram::setTexture(std::string_view name, int unit, GLuint texture, GLenum target) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(target, texture);
    // Unit 0 becomes active again so that a later bind elsewhere does not replace this texture.
    glActiveTexture(GL_TEXTURE0);
    set(name, unit);
}

}  // namespace tervyn
