#pragma once

#include <GLES3/gl3.h>

namespace tervyn {

// What a program needs of an input.
class GLTextureHandle {
public:
    virtual ~GLTextureHandle() = default;

    // 0 until the texture has a name.
    virtual GLuint getTextureId() const = 0;
    virtual GLenum getTextureTarget() const = 0;

    // Binds the texture, generating its name first when needed.
    virtual bool focusTexture() = 0;
    virtual bool generateMipmap() = 0;
    virtual bool setTextureParameter(GLenum name, GLint value) = 0;
};

// What a program needs of an output.
class GLFrameBufferHandle {
public:
    virtual ~GLFrameBufferHandle() = default;

    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

    // 0 until the frame buffer has a name.
    virtual GLuint getFboId() const = 0;

    // Binds the frame buffer, making it first when needed, and sets the viewport.
    virtual bool focusFrameBuffer() = 0;
};

class GLBufferHandle : public GLTextureHandle, public GLFrameBufferHandle {};

}  // namespace tervyn
