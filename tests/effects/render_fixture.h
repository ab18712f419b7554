#pragma once

#include <list>

#include "effects/filter_list/filter_list_writer.h"
#include "render/context/opengl_ctx.h"
#include "render/context/texture.h"
#include "tests/support/gl_context.h"
#include "tests/support/picture.h"

namespace tervyn::test {

// A render object, a filter list to write, and ways to get pictures in and out of GL.
class FilterRenderTest : public GlTest {
protected:
    GLuint upload(const Picture& picture) {
        Texture& texture = textures_.emplace_back();
        texture.upload(TexelFormat::Rgba, {picture.width, picture.height}, picture.pixels.data());
        return texture.id();
    }

    // A new target, bound and cleared, with blending off.
    const FrameBufferNode& newTarget(int width, int height) {
        const FrameBufferNode* target = apiOpenGLEnsureFrameBuffer(ctx, nextKey_--, width, height);
        target->clear();
        blendOff();
        return *target;
    }

    static Picture read(const FrameBufferNode& target) {
        return Picture::fromBgra(apiOpenGLReadPixels(target).data(), target.width, target.height);
    }

    const FilterNode* list() const { return nodes_.get(); }

    OpenglCtx ctx;

private:
    FilterList nodes_;
    std::list<Texture> textures_;
    int64_t nextKey_ = -1000;

protected:
    FilterListWriter writer{nodes_};
};

}  // namespace tervyn::test
