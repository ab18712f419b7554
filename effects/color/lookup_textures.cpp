/*
 * Turns resource images, host image files and colour tables into GL textures, kept in the
 * `LookupTextures` state of the given context. The three public functions differ in the key they
 * build and the loader they hand to `get`; those loaders end in `uploadImage` for two dimensions
 * or `uploadCube` for three. A loader reports failure as null.
 */
#include "effects/color/lookup_textures.h"

#include "core/log.h"
#include "platform/image_file.h"
#include "platform/system.h"
#include "render/context/opengl_ctx.h"
#include "render/context/texture.h"

namespace tervyn {
namespace {

SharedTexture uploadImage(int width, int height, const uint8_t* pixels) {
    Texture texture;
    if (apiOpenGLCreateTexture(texture, width, height, pixels) < 0) return nullptr;
    return std::make_shared<GlTexture>(texture.release());
}

SharedTexture uploadFile(const std::string& path) {
    const auto image = readImageFile(path);
    return image ? uploadImage(image->width, image->height, image->pixels.data()) : nullptr;
}

// Red changes fastest in the texels, so red runs along S, green along T and blue along R. Size 2
// uploads 8 texels, 32 bytes.
SharedTexture uploadCube(const LutTable& table) {
    auto texture = std::make_shared<GlTexture>(GlTexture::create());
    glBindTexture(GL_TEXTURE_3D, texture->id());
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, table.size, table.size, table.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 table.texels.data());
    for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_3D, filter, GL_LINEAR);
    // With the default repeat mode, linear filtering would mix the first and last entries at the
    // ends of an axis.
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) {
        glTexParameteri(GL_TEXTURE_3D, axis, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_3D, 0);
    return texture;
}

}  // namespace

SharedTexture resourceTexture(OpenglCtx& ctx, const std::string& name, const char* render) {
    // The prefix keeps resource names apart from the file and table keys in the same cache.
    return ctx.state<LookupTextures>().get("resource " + name, [&] {
        const std::string path = resourcePath(name).string();
        SharedTexture texture = uploadFile(path);
        if (!texture) {
            QZLogPrint(SdkLogLevel::Error, "%s GDIPlusReadImageFromFile failed! szMaxPath:%s\n", render, path.c_str());
        }
        return texture;
    });
}

SharedTexture imageFileTexture(OpenglCtx& ctx, const std::string& path) {
    return ctx.state<LookupTextures>().get("file " + fileVersionKey(path), [&] { return uploadFile(path); });
}

SharedTexture lutTexture(OpenglCtx& ctx, SharedRef<LutTable> table) {
    return ctx.state<LookupTextures>().get("lut " + std::to_string(table.id), [&]() -> SharedTexture {
        // The table may be gone by now, and then there is nothing to upload.
        const auto lut = table.lock();
        if (!lut) return nullptr;
        return lut->form == LutForm::Cube ? uploadCube(*lut) : uploadImage(lut->size, lut->size, lut->texels.data());
    });
}

}  // namespace tervyn
