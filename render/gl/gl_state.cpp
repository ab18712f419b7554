/*
 * Reads GL's current bindings and puts them back later, so that code can draw elsewhere or switch
 * vertex arrays without disturbing its caller.
 */
#include "render/gl/gl_state.h"

namespace tervyn {

GLint queryGlInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

FrameBufferState FrameBufferState::current() {
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    return {static_cast<GLuint>(queryGlInteger(GL_FRAMEBUFFER_BINDING)), {box[0], box[1], box[2], box[3]}};
}

void FrameBufferState::restore() const {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

DefaultVertexArrayScope::DefaultVertexArrayScope()
    : previous_(static_cast<GLuint>(queryGlInteger(GL_VERTEX_ARRAY_BINDING))) {
    // Zero means the default array is already bound, so neither end of the scope then makes a bind
    // call.
    if (previous_ != 0) glBindVertexArray(0);
}

DefaultVertexArrayScope::~DefaultVertexArrayScope() {
    if (previous_ != 0) glBindVertexArray(previous_);
}

}  // namespace tervyn
