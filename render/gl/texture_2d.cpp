/*
 * Uploads a rectangle of pixels into an existing 2D texture, whose storage is made first if
 * needed.
 */
#include "render/gl/texture_2d.h"

#include "render/gl/gl_error.h"
#include "render/gl/texel_layout.h"

namespace tervyn {

bool Texture2D::updateSubData(const void* pixels, int x, int y, int width, int height, size_t rowBytes) {
    if (!pixels || getTextureTarget() != GL_TEXTURE_2D || !ensureStorage() || !focusTexture()) return false;

    const TexelLayout texel = TexelLayout::of(pixelFormat());
    // GL counts row length in pixels: 512 bytes at 4 per pixel are 128.
    const auto rowLength = static_cast<GLint>(rowBytes / texel.bytesPerPixel);
    const bool padded = rowBytes != 0 && rowLength != width;
    // Tight rows need not end on GL's default 4-byte boundary.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (padded) glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, texel.format, texel.type, pixels);
    // Row length is context state and would skew later uploads.
    if (padded) glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return drainGlErrors("updateSubData failed while texture pixel upload.");
}

}  // namespace tervyn
