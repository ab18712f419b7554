#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "render/context/egl_context.h"
#include "render/context/gl_turn.h"
#include "render/context/quad.h"
#include "render/context/texture.h"
#include "render/gl/frame_readback.h"
#include "render/gl/general_programs.h"
#include "render/gl/texture_2d.h"
#include "tests/support/picture.h"

namespace tervyn::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kDrawingTime = 3s;
// Each draw of one binds a texture that the scene must list, so a frame's scene grows long before its flush.
constexpr int kTexturesAFrame = 300;
constexpr int kSide = 4;

Rgba shade(int index) {
    return {static_cast<uint8_t>(index), static_cast<uint8_t>(255 - index), 7};
}

AutoPtr<Texture2D> filled(Rgba color) {
    const Picture picture(kSide, kSide, color);
    auto texture = makeRef<Texture2D>(kSide, kSide);
    EXPECT_TRUE(texture->UploadTexturePixels(picture.pixels.data(), picture.pixels.size() * sizeof(Rgba)));
    return texture;
}

Rgba firstPixel(Texture2D& frame) {
    Picture picture(kSide, kSide);
    EXPECT_TRUE(ReadFramePixels(frame, picture.pixels.data(), picture.pixels.size() * sizeof(Rgba)));
    return picture.at(0, 0);
}

// A context of its own, sharing nothing, made and destroyed in the turn.
class OwnContext {
public:
    OwnContext() {
        const GlTurnScope turn;
        context_ = EglContext::create(0);
    }
    OwnContext(const OwnContext&) = delete;
    OwnContext& operator=(const OwnContext&) = delete;
    ~OwnContext() {
        const GlTurnScope turn;
        context_.reset();
    }

    explicit operator bool() const { return context_ != nullptr; }

private:
    std::unique_ptr<EglContext> context_;
};

// Copies many small textures one after another over a target and flushes, frame after frame, until told to stop.
// Returns the colour of the last frame.
Rgba drawFrames(const std::atomic<bool>& stop, int& frames) {
    const OwnContext context;
    EXPECT_TRUE(context);
    const GlTurnScope turn;  // the GL objects below are gone before it ends
    const std::unique_ptr<ShaderProgram> copy = QZCreateCopyProgram();
    std::vector<AutoPtr<Texture2D>> sources;
    for (int i = 0; i < kTexturesAFrame; ++i) sources.push_back(filled(shade(i % 256)));
    const auto target = makeRef<Texture2D>(kSide, kSide);
    Quad quad;
    while (!stop) {
        gl_turn::letGo();  // between frames, as a render thread waits for the next
        gl_turn::take();
        EXPECT_TRUE(target->focusFrameBuffer());
        EXPECT_TRUE(copy->useProgram());
        for (const AutoPtr<Texture2D>& source : sources) {
            bindTexture(0, source->getTextureId());
            quad.draw();
        }
        glFlush();
        ++frames;
    }
    return firstPixel(*target);
}

// Uploads into one texture over and over while any other thread draws; the upload maps the texture.
Rgba uploadWhile(const std::atomic<int>& drawing, int& uploads) {
    const OwnContext context;
    EXPECT_TRUE(context);
    const GlTurnScope turn;  // the texture is gone before it ends
    const auto texture = filled(kBlack);
    const Picture picture(kSide, kSide, kRed);
    while (drawing > 0) {
        gl_turn::letGo();  // between uploads, so that the drawers are not kept waiting for long
        gl_turn::take();
        EXPECT_TRUE(texture->updateSubData(picture.pixels.data(), 0, 0, kSide, kSide));
        ++uploads;
    }
    return firstPixel(*texture);
}

// The software renderer looks into every context's unfinished scenes whenever one maps a texture; without the turn
// (TERVYN_GL_TURN=off) these threads break it now and then.
TEST(GlTurn, LetsUnsharedContextsDrawAndUploadFromSeveralThreads) {
    constexpr int kDrawers = 4;
    constexpr int kUploaders = 2;
    std::atomic<bool> stop = false;
    std::atomic<int> drawing = kDrawers;
    std::vector<int> frames(kDrawers, 0);
    std::vector<Rgba> drawn(kDrawers);
    std::vector<int> uploads(kUploaders, 0);
    std::vector<Rgba> uploaded(kUploaders);
    std::vector<std::thread> threads;
    for (int i = 0; i < kDrawers; ++i) {
        threads.emplace_back([&, i] {
            drawn[i] = drawFrames(stop, frames[i]);
            --drawing;
        });
    }
    for (int i = 0; i < kUploaders; ++i)
        threads.emplace_back([&, i] { uploaded[i] = uploadWhile(drawing, uploads[i]); });
    std::this_thread::sleep_for(kDrawingTime);
    stop = true;
    for (std::thread& thread : threads) thread.join();

    for (int i = 0; i < kDrawers; ++i) {
        EXPECT_EQ(drawn[i], shade((kTexturesAFrame - 1) % 256));
        EXPECT_GT(frames[i], 0);
    }
    for (int i = 0; i < kUploaders; ++i) {
        EXPECT_EQ(uploaded[i], kRed);
        EXPECT_GT(uploads[i], 0);
    }
}

}  // namespace
}  // namespace tervyn::test
