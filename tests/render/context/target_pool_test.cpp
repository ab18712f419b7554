/*
 * Checks how render targets are made, found, reused and dropped. Targets live in `ctx.targets` and
 * are asked for by a key and a size, so the tests compare pointers to see whether a request reused
 * a target. Two tests go further, to the pixels of a blit and to the order in which a context
 * releases its state.
 */
#include "render/context/target_pool.h"

#include "render/context/opengl_ctx.h"
#include "render/context/texture.h"
#include "tests/support/gl_context.h"
#include "tests/support/picture.h"

namespace tervyn::test {
namespace {

class TargetPoolTest : public GlTest {
protected:
    OpenglCtx ctx;
};

Picture pixelsOf(const FrameBufferNode& target) {
    return Picture::fromBgra(apiOpenGLReadPixels(target).data(), target.width, target.height);
}

TEST_F(TargetPoolTest, KeyAndSizeNameOneTarget) {
    FrameBufferNode* first = apiOpenGLEnsureFrameBuffer(ctx, -100, 64, 36);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(apiOpenGLEnsureFrameBuffer(ctx, -100, 64, 36), first);
    EXPECT_NE(apiOpenGLEnsureFrameBuffer(ctx, -100, 96, 54), first);
    // A size of 0 x 0 matches any size here: both the 64 x 36 and the 96 x 54 target have this
    // key, and the one made first is found.
    EXPECT_EQ(apiOpenGLFindFrameBuffer(ctx, -100, 0, 0), first);

    EXPECT_EQ(apiOpenGLEnsureFrameBuffer(ctx, -100, 0, 0), nullptr);
    EXPECT_EQ(apiOpenGLEnsureFrameBuffer(ctx, -7, maxTextureSide() + 1, 2), nullptr);
    EXPECT_EQ(ctx.targets.count(), 2u);

    // A delete by key alone takes one target, the first made, and leaves its 96 x 54 sibling.
    apiOpenGLDeleteFrameBuffer(ctx, -100);
    EXPECT_EQ(apiOpenGLFindFrameBuffer(ctx, -100, 64, 36), nullptr);
    EXPECT_NE(apiOpenGLFindFrameBuffer(ctx, -100, 96, 54), nullptr);
}

TEST_F(TargetPoolTest, MultisampledTargetIsApartAndItsSampleCountClamped) {
    FrameBufferNode* multisampled = apiOpenGLEnsureMultisampleTarget(ctx, 64, 36, 1024);
    ASSERT_NE(multisampled, nullptr);
    EXPECT_EQ(apiOpenGLEnsureMultisampleTarget(ctx, 64, 36, 1024), multisampled);
    EXPECT_NE(apiOpenGLEnsureFrameBuffer(ctx, target_key::kMain, 64, 36), multisampled);
}

TEST_F(TargetPoolTest, ATargetGoesAfterAFrameThatDidNotAskForIt) {
    apiOpenGLEnsureFrameBuffer(ctx, 1, 8, 8);
    apiOpenGLEnsureFrameBuffer(ctx, 2, 8, 8);
    // Both targets were asked for before this call, so both stay. Only target 2 is asked for
    // again, so the second call drops target 1.
    ctx.targets.releaseUnused();
    const FrameBufferNode* kept = apiOpenGLEnsureFrameBuffer(ctx, 2, 8, 8);
    ctx.targets.releaseUnused();
    EXPECT_EQ(ctx.targets.count(), 1u);
    EXPECT_EQ(apiOpenGLFindFrameBuffer(ctx, 2, 8, 8), kept);
}

TEST_F(TargetPoolTest, APassNeverDrawsIntoItsInput) {
    // Texture 0 stands for no input on the first pass. Two targets are then enough for a chain of
    // any length.
    GLuint input = 0;
    for (int pass = 0; pass < 5; ++pass) {
        const FrameBufferNode* target = pingPongTarget(ctx, 8, 8, input);
        ASSERT_NE(target->texture, input);
        input = target->texture;
    }
    EXPECT_EQ(ctx.targets.count(), 2u);
}

TEST_F(TargetPoolTest, BlitCountsRowsFromTheTop) {
    const FrameBufferNode& source = *apiOpenGLEnsureFrameBuffer(ctx, 1, 4, 4);
    const FrameBufferNode& destination = *apiOpenGLEnsureFrameBuffer(ctx, 2, 16, 12);
    source.clear(1, 0, 0, 1);
    destination.clear();
    // The box ends are exclusive: 4 x 4 pixels put at (1, 2) end at (5, 6).
    blit(source, source.bounds(), destination, {1, 2, 4, 4});
    EXPECT_EQ(pixelsOf(destination).boundsOf(kRed), (Box{1, 2, 5, 6}));
}

TEST(ContextStateTest, StateIsMadeOnceAndReleasedInReverseOrder) {
    // Static, because the destructors of local classes cannot use an automatic variable of the
    // function.
    static std::string released;
    struct Older {
        ~Older() { released += "older "; }
    };
    struct Newer {
        ~Newer() { released += "newer "; }
    };
    released.clear();
    OpenglCtx ctx;
    EXPECT_EQ(&ctx.state<Older>(), &ctx.state<Older>());
    ctx.state<Newer>();
    ctx.releaseResources();
    EXPECT_EQ(released, "newer older ");
}

}  // namespace
}  // namespace tervyn::test
