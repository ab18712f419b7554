/*
 * Manages a GL texture, owned or wrapped, together with the frame buffer that draws into it, and
 * creates each GL object only when first needed. focusFrameBuffer drives the chain: it makes the
 * frame buffer, ensures texture storage or a render buffer, attaches it, then binds it and sets
 * the viewport. `hasStorage_` and `attached_` remember which steps are done, and wrapTexture
 * resets them for a new texture. Each step ends by draining the GL error queue, so an error left
 * behind by earlier GL calls also makes a step fail.
 */
#include "render/gl/gl_frame.h"

#include <algorithm>
#include <vector>

#include "render/base/log_print.h"
#include "render/gl/gl_error.h"
#include "render/gl/texel_layout.h"

namespace tervyn {
namespace {

constexpr int kRgbaBytes = 4;

}  // namespace

GLFrameImpl::GLFrameImpl(int width, int height, GLenum pixelFormat, int depth) {
    init(width, height, pixelFormat, depth);
}

GLFrameImpl::~GLFrameImpl() = default;

void GLFrameImpl::init(int width, int height, GLenum pixelFormat, int depth) {
    // The size can be set once; later calls are ignored as soon as either side is nonzero.
    // Negative sizes become 0.
    if (width_ != 0 || height_ != 0) return;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    depth_ = std::max(depth, 0);
    pixelFormat_ = pixelFormat;
}

void GLFrameImpl::wrapTexture(GLuint textureId, int width, int height) {
    // Deletes the owned texture unless the caller passes that same one back, in which case
    // ownership stays here.
    if (textureId != ownedTexture_.id()) ownedTexture_.reset();
    textureId_ = textureId;
    // Without this reset, init would ignore the new size.
    width_ = height_ = 0;
    init(width, height);
    hasStorage_ = textureId != 0;
    // The frame buffer object is kept, but the next focusFrameBuffer has to attach the new texture
    // to it.
    attached_ = false;
}

size_t GLFrameImpl::byteSize() const {
    // Counts a single layer, whatever the depth. Widening the first factor makes the whole product
    // size_t, so large frames do not overflow int.
    return static_cast<size_t>(width_) * height_ * TexelLayout::of(pixelFormat_).bytesPerPixel;
}

bool GLFrameImpl::focusTexture() {
    if (textureId_ == 0) {
        ownedTexture_ = GlTexture::create();
        textureId_ = ownedTexture_.id();
        if (!drainGlErrors("Texture Generation") || textureId_ == 0) return false;
    }
    glBindTexture(getTextureTarget(), textureId_);
    return drainGlErrors("Texture Binding");
}

bool GLFrameImpl::generateMipmap() {
    if (!focusTexture()) return false;
    glGenerateMipmap(getTextureTarget());
    return drainGlErrors("Generating MipMap!");
}

bool GLFrameImpl::setTextureParameter(GLenum name, GLint value) {
    const auto known = textureParameters_.find(name);
    // A value already recorded costs no GL call. The record is written only after GL accepted the
    // value, so a failed attempt is tried again.
    if (known != textureParameters_.end() && known->second == value) return true;
    if (!focusTexture()) return false;
    glTexParameteri(getTextureTarget(), name, value);
    if (!drainGlErrors("Setting texture parameter!")) return false;
    textureParameters_[name] = value;
    return true;
}

bool GLFrameImpl::UploadTexturePixels(const void* pixels, size_t byteCount) {
    LogPrint(Severity::Debug, kLogTag, "UploadTexturePixels buffer:%p", pixels);
    // byteSize covers one layer, so the bytes are divided among the layers: 2 x 2 RGBA with depth
    // 4 needs 64 bytes, since 64 / 4 = 16, while 60 / 4 = 15 is refused. Null pixels skip the test
    // and only allocate.
    if (pixels && byteCount / std::max(depth_, 1) < byteSize()) {
        LogPrint(Severity::Error, kLogTag, "GLFrame: %zu bytes are too few for %d x %d pixels", byteCount, width_,
                 height_);
        return false;
    }
    if (!checkSizeLimit() || !focusTexture()) return false;
    specifyTexture(pixels);
    if (!drainGlErrors("Texture Pixel Upload") || !applyTextureParameters()) return false;
    hasStorage_ = true;
    return true;
}

bool GLFrameImpl::focusFrameBuffer() {
    // Attaching happens once; later calls only bind. A failed attempt leaves `attached_` false, so
    // the next call tries again.
    if (!attached_ && !(generateFrameBuffer() && attachFrameBuffer())) return false;

    if (static_cast<GLuint>(queryGlInteger(GL_FRAMEBUFFER_BINDING)) != frameBuffer_.id()) {
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_.id());
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogPrint(Severity::Warning, kLogTag, "FBO not comple");
    }
    if (!drainGlErrors("FBO Binding")) return false;
    // Set on every call, since the viewport belongs to the context and another target may have
    // changed it.
    glViewport(0, 0, width_, height_);
    return drainGlErrors("ViewPort Setup");
}

bool GLFrameImpl::readPixels(void* destination, size_t byteCount) {
    // A frame that has no attachment yet is refused here, before focusFrameBuffer could make one
    // with undefined contents.
    if (!attached_ || !destination || byteCount < byteSize() || !focusFrameBuffer()) return false;

    // RGBA is the one format that every implementation reads.
    const bool direct = pixelFormat_ == GL_RGBA;
    std::vector<uint8_t> rgba(direct ? 0 : static_cast<size_t>(width_) * height_ * kRgbaBytes);
    // An RGBA row is always a multiple of 4 bytes, so this alignment adds no padding: 3 pixels
    // take exactly 12.
    glPixelStorei(GL_PACK_ALIGNMENT, kRgbaBytes);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, direct ? destination : rgba.data());
    if (!drainGlErrors("FBO Pixel Readout")) return false;
    if (!direct) packRgbaPixels(rgba, pixelFormat_, static_cast<uint8_t*>(destination));
    return true;
}

bool GLFrameImpl::ensureStorage() {
    // The flag alone is not enough, because the texture's name may have been deleted elsewhere;
    // then the storage is specified again.
    if (hasStorage_ && glIsTexture(textureId_)) return true;
    if (byteSize() == 0 || !checkSizeLimit() || !focusTexture()) return false;
    specifyTexture(nullptr);
    hasStorage_ = drainGlErrors("Texture Allocation") && applyTextureParameters();
    return hasStorage_;
}

// Some drivers crash on an absurd size instead of reporting it.
bool GLFrameImpl::checkSizeLimit() const {
    // GL has a separate limit for 3D textures, and it applies to the depth as well as to width and
    // height.
    const GLint limit = queryGlInteger(depth_ > 0 ? GL_MAX_3D_TEXTURE_SIZE : GL_MAX_TEXTURE_SIZE);
    if (std::max({width_, height_, depth_}) <= limit) return true;
    LogPrint(Severity::Error, kLogTag, "GLFrame: %d x %d exceeds the texture size limit of %d", width_, height_, limit);
    return false;
}

void GLFrameImpl::specifyTexture(const void* pixels) const {
    const TexelLayout texel = TexelLayout::of(pixelFormat_);
    // Rows arrive without padding, so a row of 3 one-byte texels must advance by 3 bytes, not 4.
    // The setting stays in the context afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (depth_ > 0) {
        glTexImage3D(GL_TEXTURE_3D, 0, texel.internalFormat, width_, height_, depth_, 0, texel.format, texel.type,
                     pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, texel.internalFormat, width_, height_, 0, texel.format, texel.type, pixels);
    }
}

bool GLFrameImpl::applyTextureParameters() const {
    for (const auto& [name, value] : textureParameters_) glTexParameteri(getTextureTarget(), name, value);
    return drainGlErrors("Resetting texture parameters!");
}

bool GLFrameImpl::generateFrameBuffer() {
    if (!frameBuffer_) frameBuffer_ = GlFramebuffer::create();
    if (!drainGlErrors("FBO Generation")) return false;
    if (!frameBuffer_) LogPrint(Severity::Error, kLogTag, "Attempting to attach texture to FBO with no FBO in place!");
    return static_cast<bool>(frameBuffer_);
}

bool GLFrameImpl::attachFrameBuffer() {
    // The texture needs storage before it is attached, or the frame buffer would be incomplete. A
    // frame drawn into a colour render buffer needs no texture.
    if (!wantsColorRenderbuffer_ && !ensureStorage()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_.id());
    bool ok = drainGlErrors("glBindFramebuffer");

    if (wantsColorRenderbuffer_) {
        ok &= attachRenderbuffer(colorRenderbuffer_, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    } else if (depth_ > 0) {
        // Of a 3D texture, only layer 0 is drawn into.
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, textureId_, 0, 0);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureId_, 0);
    }
    ok &= drainGlErrors("glFramebufferTexture2D");
    if (wantsDepthRenderbuffer_)
        ok &= attachRenderbuffer(depthRenderbuffer_, GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT);

    glBindTexture(getTextureTarget(), 0);
    // Nothing stays bound after attaching, which is why focusFrameBuffer binds the frame buffer
    // itself afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Each drain empties the queue, so this last one cannot see earlier failures; `ok` carries
    // them here.
    attached_ = drainGlErrors("Texture Binding to FBO") && ok;
    return attached_;
}

// The name is reused when there is one, but its storage is allocated anew at the frame's current
// size. The target frame buffer must already be bound.
bool GLFrameImpl::attachRenderbuffer(GlRenderbuffer& renderbuffer, GLenum format, GLenum attachment) const {
    if (!renderbuffer) renderbuffer = GlRenderbuffer::create();
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer.id());
    glRenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer.id());
    return drainGlErrors("RBO Generation");
}

}  // namespace tervyn
