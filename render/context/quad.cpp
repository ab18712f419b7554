/*
 * Draws a quad as a four-corner strip from a vertex array and buffer that are made on the first
 * draw. Both are left unbound afterwards, and separate helpers set the blending for the draws that
 * follow.
 */
#include "render/context/quad.h"

#include "render/context/gl_errors.h"

namespace tervyn {
namespace {

constexpr GLsizeiptr kCornersBytes = sizeof(QuadCorners);
constexpr GLsizei kCornerCount = 4;

// The vertex array records the buffer bound at this moment, so both must be bound before the call.
// Each corner is two floats, tightly packed.
void pointAttribute(GLuint attribute, GLintptr offset) {
    glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(offset));
    glEnableVertexAttribArray(attribute);
}

void unbind() {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

}  // namespace

bool Quad::create() {
    vertexArray_ = GlVertexArray::create();
    vertexBuffer_ = GlBuffer::create();
    if (!vertexArray_ || !vertexBuffer_) {
        ErrorLog(vertexArray_ ? "glGenBuffers fail !" : "glGenVertexArrays fail !", __LINE__,
                 static_cast<int>(glGetError()));
        *this = {};
        return false;
    }
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    pointAttribute(kPositionAttribute, 0);
    pointAttribute(kCoordinateAttribute, kCornersBytes);
    unbind();
    return true;
}

void Quad::draw(const QuadCorners& positions, const QuadCorners& coordinates) {
    if (!vertexArray_ && !create()) return;
    glBindVertexArray(vertexArray_.id());
    // The upload needs this, as a vertex array does not record the GL_ARRAY_BUFFER binding.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    // New storage each time, so that the driver need not wait for the draw before this one.
    const std::array<QuadCorners, 2> vertices = {positions, coordinates};
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, kCornerCount);
    unbind();
}

void blendOff() {
    glDisable(GL_BLEND);
}

// Suits colours already multiplied by their alpha: 0.25 at alpha 0.5 over 0.8 gives 0.25 + 0.8 *
// 0.5 = 0.65.
void blendOver() {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace tervyn
