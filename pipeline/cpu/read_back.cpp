/*
 * Reads a frame out of a render target by two routes: into a pixel-pack buffer that is then
 * mapped, or straight into client memory. Where the pixels pass through a staging place,
 * copyOrScale brings them to the destination. A GL error or a failed copy becomes invalidError on
 * both routes.
 */
#include "pipeline/cpu/read_back.h"

#include <GLES3/gl3.h>

#include <GLES2/gl2ext.h>

#include <cstring>
#include <vector>

#include "platform/pixel_size.h"
#include "render/base/pixel_scaling.h"
#include "render/context/gl_errors.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

struct PackBuffer {
    GlBuffer name = GlBuffer::create();
    size_t bytes = 0;
};

// What `pixels` means depends on the binding: with a pack buffer bound it is an offset into that
// buffer, so null means its start; otherwise it is an address with room for the whole picture.
bool readPixels(const FrameBufferNode& picture, ReadBackFormat format, void* pixels) {
    picture.bind();
    glReadPixels(0, 0, picture.width, picture.height, format == ReadBackFormat::Bgra ? GL_BGRA_EXT : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    return logGlErrors();
}

bool copyOrScale(const uint8_t* pixels, PixelSize size, const PixelDestination& to) {
    if (size == to.size) {
        std::memcpy(to.pixels, pixels, size.byteCount());
        return true;
    }
    if (!to.size.isValid()) return false;
    scalePixels(pixels, {size, size.stride()}, to.pixels, {to.size, to.size.stride()});
    return true;
}

bool readThroughBoundBuffer(const FrameBufferNode& picture, const PixelDestination& destination) {
    if (!readPixels(picture, destination.format, nullptr)) return false;
    const auto bytes = static_cast<GLsizeiptr>(picture.size().byteCount());
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT);
    if (!mapped) return false;
    const bool copied = copyOrScale(static_cast<const uint8_t*>(mapped), picture.size(), destination);
    // The unmap stands first so that it also runs after a failed copy. It gives false when the
    // buffer's contents were lost while mapped, and the copied pixels then count as a failure.
    return glUnmapBuffer(GL_PIXEL_PACK_BUFFER) && copied;
}

}  // namespace

int32_t MapPackPixelBufferOjecet(OpenglCtx& ctx, const FrameBufferNode& picture, const PixelDestination& destination) {
    PackBuffer& buffer = ctx.state<PackBuffer>();
    if (!buffer.name) {
        ErrorLog("MapPackPixelBufferOjecet pOpenglCtx->pbo_to_cpu.id failed", __LINE__, 0);
        return invalidError();
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer.name.id());
    // New storage is made when the byte count changes, not the shape.
    if (buffer.bytes != picture.size().byteCount()) {
        buffer.bytes = picture.size().byteCount();
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(buffer.bytes), nullptr, GL_STREAM_READ);
    }
    const bool read = readThroughBoundBuffer(picture, destination);
    // Left bound, the buffer would make a later glReadPixels take a client address for an offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return logGlErrors() && read ? kOk : invalidError();
}

int32_t apiOpenGLReadEncodePixels(const FrameBufferNode& picture, const PixelDestination& destination) {
    if (picture.size() == destination.size) {
        return readPixels(picture, destination.format, destination.pixels) ? kOk : invalidError();
    }
    std::vector<uint8_t> pixels(picture.size().byteCount());
    const bool read = readPixels(picture, destination.format, pixels.data());
    return read && copyOrScale(pixels.data(), picture.size(), destination) ? kOk : invalidError();
}

}  // namespace tervyn
