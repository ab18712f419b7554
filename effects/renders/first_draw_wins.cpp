#include "effects/renders/first_draw_wins.h"

#include <algorithm>

#include "render/context/opengl_ctx.h"
#include "render/gl/gl_object.h"

namespace tervyn {
namespace {

// One depth buffer serves targets of all sizes, because an attachment may be larger than the others.
class DepthBuffer {
public:
    GLuint covering(PixelSize needed) {
        if (needed.width > size_.width || needed.height > size_.height) {
            size_ = {std::max(size_.width, needed.width), std::max(size_.height, needed.height)};
            glBindRenderbuffer(GL_RENDERBUFFER, buffer_.id());
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size_.width, size_.height);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
        }
        return buffer_.id();
    }

private:
    GlRenderbuffer buffer_ = GlRenderbuffer::create();
    PixelSize size_;
};

void attachDepth(const FrameBufferNode& target, GLuint buffer) {
    target.bind();
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffer);
}

}  // namespace

// Every pass lies at the same depth, so GL's default test, "less", lets only the first one through.
FirstDrawWins::FirstDrawWins(OpenglCtx& ctx, const FrameBufferNode& target) : target_(target) {
    attachDepth(target, ctx.state<DepthBuffer>().covering(target.size()));
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
}

FirstDrawWins::~FirstDrawWins() {
    glDisable(GL_DEPTH_TEST);
    attachDepth(target_, 0);
}

}  // namespace tervyn
