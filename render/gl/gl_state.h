#pragma once

#include <GLES3/gl3.h>

namespace tervyn {

GLint queryGlInteger(GLenum name);

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Viewport&) const = default;
};

// Where drawing goes.
struct FrameBufferState {
    GLuint frameBuffer = 0;
    Viewport viewport;

    static FrameBufferState current();
    void restore() const;

    bool operator==(const FrameBufferState&) const = default;
};

// Selects the default vertex array for a scope. It is the only one that takes client-side data, and attributes set on
// it cannot disturb a vertex array that the caller had bound.
class DefaultVertexArrayScope {
public:
    DefaultVertexArrayScope();
    ~DefaultVertexArrayScope();
    DefaultVertexArrayScope(const DefaultVertexArrayScope&) = delete;
    DefaultVertexArrayScope& operator=(const DefaultVertexArrayScope&) = delete;

private:
    GLuint previous_;
};

}  // namespace tervyn
