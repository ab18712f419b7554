#pragma once

#include <cstddef>
#include <map>

#include "render/base/ref_counted.h"
#include "render/gl/gl_handles.h"
#include "render/gl/gl_object.h"
#include "render/gl/gl_state.h"

namespace tervyn {

// A texture that can also be drawn into. GL objects are made on first use, so constructing one needs no context;
// everything else, the last release included, belongs on the GL thread. Pixel blocks are tightly packed in the
// frame's format, GL's row 0 first. A failure is logged and gives false.
class GLFrameImpl : public RefCountedObject, public GLBufferHandle {
public:
    GLFrameImpl() = default;

    // A depth above 0 makes a 3-D texture.
    GLFrameImpl(int width, int height, GLenum pixelFormat = GL_RGBA, int depth = 0);
    ~GLFrameImpl() override;

    // Sizes an empty frame; one that has a size keeps it.
    void init(int width, int height, GLenum pixelFormat = GL_RGBA, int depth = 0);

    // Stands for an RGBA texture that someone else owns from now on, and never deletes it.
    void wrapTexture(GLuint textureId, int width, int height);

    // Call these before the frame buffer is first focused. A colour renderbuffer takes the texture's place in it.
    void requestDepthRenderbuffer() { wantsDepthRenderbuffer_ = true; }
    void requestColorRenderbuffer() { wantsColorRenderbuffer_ = true; }

    // Degrees by which the picture is stored turned; only carried for the frame's users.
    int orientation() const { return orientation_; }
    void setOrientation(int degrees) { orientation_ = degrees; }

    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    GLenum pixelFormat() const { return pixelFormat_; }

    // The bytes of one layer.
    size_t byteSize() const;

    bool hasPixels() const { return hasStorage_; }

    GLuint getTextureId() const override { return textureId_; }
    GLenum getTextureTarget() const override { return depth_ > 0 ? GL_TEXTURE_3D : GL_TEXTURE_2D; }
    bool focusTexture() override;
    bool generateMipmap() override;
    bool setTextureParameter(GLenum name, GLint value) override;

    GLuint getFboId() const override { return frameBuffer_.id(); }
    bool focusFrameBuffer() override;

    // Replaces the whole texture; false when the block is too small. Null pixels only allocate the storage.
    bool UploadTexturePixels(const void* pixels, size_t byteCount);

    // Writes byteSize bytes and leaves the frame buffer focused. False, writing nothing, when the destination is too
    // small or the frame was never focused as a frame buffer; ReadFramePixels reads any frame.
    bool readPixels(void* destination, size_t byteCount);

protected:
    // Allocates the texture when it has no storage yet.
    bool ensureStorage();

private:
    bool checkSizeLimit() const;
    void specifyTexture(const void* pixels) const;
    bool applyTextureParameters() const;
    bool generateFrameBuffer();
    bool attachFrameBuffer();
    bool attachRenderbuffer(GlRenderbuffer& renderbuffer, GLenum format, GLenum attachment) const;

    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    int orientation_ = 0;
    GLenum pixelFormat_ = GL_RGBA;
    std::map<GLenum, GLint> textureParameters_{{GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                               {GL_TEXTURE_MIN_FILTER, GL_LINEAR},
                                               {GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE},
                                               {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                                               {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}};

    GLuint textureId_ = 0;  // ownedTexture_'s name, or a wrapped one
    GlTexture ownedTexture_;
    GlRenderbuffer colorRenderbuffer_;
    GlRenderbuffer depthRenderbuffer_;
    GlFramebuffer frameBuffer_;
    bool hasStorage_ = false;
    bool attached_ = false;
    bool wantsColorRenderbuffer_ = false;
    bool wantsDepthRenderbuffer_ = false;
};

}  // namespace tervyn
