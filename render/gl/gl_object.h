#pragma once

#include <GLES3/gl3.h>

#include <utility>

namespace tervyn {

// Owns one GL name. It must be reset or destroyed while a context that knows the name is current: any context of the
// share group, but the creating one for frame buffers and vertex arrays.
template <typename Kind>
class GlObject {
public:
    GlObject() = default;

    // Takes over an existing name.
    explicit GlObject(GLuint id) : id_(id) {}

    // Generates a name; empty when GL gives none. Only a shader takes an argument, its type.
    template <typename... Arguments>
    static GlObject create(Arguments... arguments) {
        return GlObject(Kind::create(arguments...));
    }

    GlObject(GlObject&& other) noexcept : id_(other.release()) {}

    GlObject& operator=(GlObject&& other) noexcept {
        reset(other.release());
        return *this;
    }

    ~GlObject() { reset(); }

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

    void reset(GLuint id = 0) {
        if (id_ != 0) Kind::destroy(id_);
        id_ = id;
    }

    // Gives the name up without deleting it.
    GLuint release() { return std::exchange(id_, 0); }

private:
    GLuint id_ = 0;
};

namespace gl_kind {

template <auto Generate, auto Delete>
struct Generated {
    static GLuint create() {
        GLuint id = 0;
        Generate(1, &id);
        return id;
    }
    static void destroy(GLuint id) { Delete(1, &id); }
};

struct Texture : Generated<glGenTextures, glDeleteTextures> {};
struct Framebuffer : Generated<glGenFramebuffers, glDeleteFramebuffers> {};
struct Renderbuffer : Generated<glGenRenderbuffers, glDeleteRenderbuffers> {};
struct Buffer : Generated<glGenBuffers, glDeleteBuffers> {};
struct Sampler : Generated<glGenSamplers, glDeleteSamplers> {};
struct VertexArray : Generated<glGenVertexArrays, glDeleteVertexArrays> {};

struct Shader {
    static GLuint create(GLenum type) { return glCreateShader(type); }
    static void destroy(GLuint id) { glDeleteShader(id); }
};

struct Program {
    static GLuint create() { return glCreateProgram(); }
    static void destroy(GLuint id) { glDeleteProgram(id); }
};

}  // namespace gl_kind

using GlTexture = GlObject<gl_kind::Texture>;
using GlFramebuffer = GlObject<gl_kind::Framebuffer>;
using GlRenderbuffer = GlObject<gl_kind::Renderbuffer>;
using GlBuffer = GlObject<gl_kind::Buffer>;
using GlSampler = GlObject<gl_kind::Sampler>;
using GlVertexArray = GlObject<gl_kind::VertexArray>;
using GlShader = GlObject<gl_kind::Shader>;
using GlProgram = GlObject<gl_kind::Program>;

}  // namespace tervyn
