/*
 * Builds render targets and lends them out from a pool, so that requests with the same key and
 * size share one target from frame to frame. A request searches the pool first; on a miss, a
 * texture or render buffer is made, a frame buffer is attached to it and the pool takes ownership.
 * Being found or added marks an entry as used, and releaseUnused turns those marks into a
 * lifetime. Copying and reading back change the frame buffer binding, while making a target
 * restores it.
 */
#include "render/context/target_pool.h"

#include <GLES2/gl2ext.h>

#include <algorithm>

#include "render/context/opengl_ctx.h"
#include "render/context/texture.h"

namespace tervyn {
namespace {

// Makes the frame buffer of `target`, with its texture or render buffer attached.
bool attachStorage(FrameBufferNode& target) {
    // Only the draw binding is saved, because only that one is changed; the read binding is never
    // touched.
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glGenFramebuffers(1, &target.frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.frameBuffer);
    if (target.samples > 0) {
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.renderBuffer);
    } else {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    }
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
    return complete;
}

std::unique_ptr<FrameBufferNode> newNode(int64_t key, PixelSize size) {
    auto target = std::make_unique<FrameBufferNode>();
    target->key = key;
    target->width = size.width;
    target->height = size.height;
    return target;
}

std::unique_ptr<FrameBufferNode> createMultisampled(PixelSize size, int samples) {
    if (size.empty() || std::max(size.width, size.height) > maxTextureSide()) return nullptr;
    auto target = newNode(target_key::kMain, size);
    target->samples = samples;
    glGenRenderbuffers(1, &target->renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, target->renderBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width, size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // If the frame buffer is incomplete, `target` still owns its GL names here, and its destructor
    // deletes them on return.
    return attachStorage(*target) ? std::move(target) : nullptr;
}

}  // namespace

// GL ignores the name 0 in these calls, so a node that was only partly built can be destroyed too.
FrameBufferNode::~FrameBufferNode() {
    glDeleteFramebuffers(1, &frameBuffer);
    glDeleteTextures(1, &texture);
    glDeleteRenderbuffers(1, &renderBuffer);
}

void FrameBufferNode::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, width, height);
}

void FrameBufferNode::clear(float red, float green, float blue, float alpha) const {
    bind();
    glClearColor(red, green, blue, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
}

FrameBufferNode* TargetPool::find(int64_t key, PixelSize size, int samples) {
    const bool anySize = size == PixelSize{};
    for (Entry& entry : entries_) {
        FrameBufferNode& target = *entry.target;
        // Comparing the sample count keeps a multisampled kMain target apart from the ordinary one
        // with the same key and size.
        if (target.key == key && target.samples == samples && (anySize || target.size() == size)) {
            entry.used = true;
            return &target;
        }
    }
    return nullptr;
}

FrameBufferNode* TargetPool::add(std::unique_ptr<FrameBufferNode> target) {
    if (!target) return nullptr;
    // The entry holds the node by pointer, so addresses already handed out stay valid when the
    // vector grows.
    entries_.push_back({std::move(target)});
    return entries_.back().target.get();
}

void TargetPool::remove(int64_t key) {
    const auto found = std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.target->key == key; });
    if (found != entries_.end()) entries_.erase(found);
}

// The sweep must come before the reset. A target used in frame 1 survives the call after it with
// its mark cleared; if frame 2 never asks for it, the next call deletes it.
void TargetPool::releaseUnused() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.used; });
    for (Entry& entry : entries_) entry.used = false;
}

std::unique_ptr<FrameBufferNode> apiOpenGLCreateFrameBuffer(int64_t key, int width, int height) {
    Texture texture;
    if (!texture.upload(TexelFormat::Rgba, {width, height}, nullptr)) return nullptr;
    auto target = newNode(key, texture.size());
    // The node takes the name over; otherwise the destructor of `texture` would delete it at the
    // end of this function.
    target->texture = texture.release();
    return attachStorage(*target) ? std::move(target) : nullptr;
}

FrameBufferNode* apiOpenGLEnsureFrameBuffer(OpenglCtx& ctx, int64_t key, int width, int height) {
    // This has to precede the lookup, where 0 x 0 would match a target of any size.
    if (PixelSize{width, height}.empty()) return nullptr;
    if (FrameBufferNode* target = apiOpenGLFindFrameBuffer(ctx, key, width, height)) return target;
    return ctx.targets.add(apiOpenGLCreateFrameBuffer(key, width, height));
}

FrameBufferNode* apiOpenGLEnsureMultisampleTarget(OpenglCtx& ctx, int width, int height, int samples) {
    const PixelSize size{width, height};
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamping comes before the lookup, because the pool stores the clamped count: with a limit of
    // 4, a request for 8 is searched and made as 4, so repeating it finds the same target.
    samples = std::min(samples, maxSamples);
    if (size.empty() || samples < 1) return nullptr;
    if (FrameBufferNode* target = ctx.targets.find(target_key::kMain, size, samples)) return target;
    return ctx.targets.add(createMultisampled(size, samples));
}

FrameBufferNode* apiOpenGLFindFrameBuffer(OpenglCtx& ctx, int64_t key, int width, int height) {
    return ctx.targets.find(key, {width, height});
}

void apiOpenGLDeleteFrameBuffer(OpenglCtx& ctx, int64_t key) {
    ctx.targets.remove(key);
}

// GL leaves the result undefined when a pass samples the texture it draws into. In a chain, an
// outside input draws into ping, ping's texture then goes to pong, and pong's back to ping.
FrameBufferNode* pingPongTarget(OpenglCtx& ctx, int width, int height, GLuint input) {
    FrameBufferNode* ping = apiOpenGLEnsureFrameBuffer(ctx, target_key::kPing, width, height);
    if (!ping || ping->texture != input) return ping;
    return apiOpenGLEnsureFrameBuffer(ctx, target_key::kPong, width, height);
}

void blit(const FrameBufferNode& source, PixelBox from, const FrameBufferNode& destination, PixelBox to) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.frameBuffer);
    // GL takes corners, not sizes: a box at 10, 20 of 30 x 40 becomes 10, 20, 40, 60. Equal sizes
    // map pixel to pixel, so nearest loses nothing; linear smooths a scaled copy.
    glBlitFramebuffer(from.x, from.y, from.x + from.width, from.y + from.height, to.x, to.y, to.x + to.width,
                      to.y + to.height, GL_COLOR_BUFFER_BIT, from.size() == to.size() ? GL_NEAREST : GL_LINEAR);
    destination.bind();
}

void blit(const FrameBufferNode& source, const FrameBufferNode& destination) {
    blit(source, source.bounds(), destination, destination.bounds());
}

std::vector<uint8_t> apiOpenGLReadPixels(const FrameBufferNode& target) {
    std::vector<uint8_t> pixels(target.size().byteCount());
    target.bind();
    glReadPixels(0, 0, target.width, target.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace tervyn
