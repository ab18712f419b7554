/*
 * Uploads pixels into 2D textures, reusing storage where it can, and manages the texture units and
 * samplers that read them. The picture functions check their pointers, choose a format and end in
 * Texture::upload, which puts back the unpack state and the texture binding of the active unit.
 * Bad sizes are refused before GL state changes, so a failed upload leaves the earlier contents in
 * place.
 */
#include "render/context/texture.h"

#include <GLES2/gl2ext.h>

#include <algorithm>

#include "core/error.h"

namespace tervyn {
namespace {

struct GlFormat {
    GLint internal;
    GLenum external;
    int bytesPerPixel;
};

GlFormat glFormatOf(TexelFormat format) {
    switch (format) {
        case TexelFormat::Red: return {GL_R8, GL_RED, 1};
        case TexelFormat::RedGreen: return {GL_RG8, GL_RG, 2};
        case TexelFormat::Bgra: return {GL_BGRA_EXT, GL_BGRA_EXT, 4};
        case TexelFormat::Rgba: break;
    }
    // Rgba leaves the switch to end here, which also gives a value outside the enumeration a
    // defined result.
    return {GL_RGBA8, GL_RGBA, 4};
}

// Describes rows of any length to GL for the time of one upload.
class UnpackRows {
public:
    // `rowLength` counts pixels, not bytes, and 0 makes GL use the width of the upload. Alignment
    // 1 matters for narrow formats: a row of 5 one-byte texels takes 5 bytes, but GL's default
    // alignment of 4 would step 8.
    explicit UnpackRows(int rowLength) {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    }
    UnpackRows(const UnpackRows&) = delete;
    UnpackRows& operator=(const UnpackRows&) = delete;
    ~UnpackRows() {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment_);
    }

private:
    GLint alignment_ = 0;
};

GLint queryInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

bool Texture::upload(TexelFormat format, PixelSize size, const void* pixels, int lineSize) {
    const GlFormat gl = glFormatOf(format);
    if (size.empty() || std::max(size.width, size.height) > maxTextureSide()) return false;
    // A row of 100 RGBA pixels needs 400 bytes; a line size of 448 passes and becomes a row length
    // of 112 pixels.
    if (lineSize != 0 && lineSize < size.width * gl.bytesPerPixel) return false;

    const bool keepsStorage = name_ && format == format_ && size == size_;
    if (!name_) name_ = GlTexture::create();
    if (!name_) return false;

    const auto bound = static_cast<GLuint>(queryInteger(GL_TEXTURE_BINDING_2D));
    const UnpackRows rows(lineSize / gl.bytesPerPixel);
    glBindTexture(GL_TEXTURE_2D, id());
    // Filters and wrap modes belong to the texture object, so they are set only along with new
    // storage. With kept storage and null pixels, the old contents remain.
    if (!keepsStorage) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, gl.internal, size.width, size.height, 0, gl.external, GL_UNSIGNED_BYTE, pixels);
    } else if (pixels) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width, size.height, gl.external, GL_UNSIGNED_BYTE, pixels);
    }
    glBindTexture(GL_TEXTURE_2D, bound);
    format_ = format;
    size_ = size;
    return true;
}

// A bound sampler overrides the texture's own filters, so the texture itself stays linear for
// other users.
PointSampling::Sampler::Sampler() {
    glSamplerParameteri(name.id(), GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(name.id(), GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(name.id(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(name.id(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

PointSampling::PointSampling(const Sampler& sampler, int unit) : unit_(static_cast<GLuint>(unit)) {
    glBindSampler(unit_, sampler.name.id());
}

PointSampling::~PointSampling() {
    // This unbinds instead of restoring an earlier sampler, so two of these objects must not
    // overlap on one unit.
    glBindSampler(unit_, 0);
}

int maxTextureSide() {
    return queryInteger(GL_MAX_TEXTURE_SIZE);
}

void bindTexture(int unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

int32_t apiOpenGLCreateTexture(Texture& texture, int width, int height, const void* pixels) {
    // Null is refused here because upload would accept it and merely allocate.
    if (!pixels || !texture.upload(TexelFormat::Bgra, {width, height}, pixels)) {
        return invalidError();
    }
    return kOk;
}

int32_t apiOpenGLCreateYUVTextures(Texture& luma, Texture& chroma, int width, int height, const uint8_t* pixels) {
    const PixelSize size{width, height};
    if (!pixels || size.empty()) return invalidError();
    // The chroma plane starts after one byte per luma pixel: for 4 x 2 it begins at byte 8 and
    // holds 2 x 1 pairs.
    return apiOpenGLCreatePlaneTextures(luma, chroma, {size, pixels, pixels + size.area()});
}

int32_t apiOpenGLCreatePlaneTextures(Texture& luma, Texture& chroma, const YuvPlanes& planes) {
    const PixelSize chromaSize{planes.size.width / 2, planes.size.height / 2};
    if (!planes.luma || !planes.chroma ||
        !luma.upload(TexelFormat::Red, planes.size, planes.luma, planes.lumaLineSize) ||
        !chroma.upload(TexelFormat::RedGreen, chromaSize, planes.chroma, planes.chromaLineSize)) {
        return invalidError();
    }
    return kOk;
}

}  // namespace tervyn
