#pragma once

#include "render/base/mat4.h"
#include "render/gl/texture_2d.h"
#include "tests/support/gl_context.h"
#include "tests/support/picture.h"

namespace tervyn::test {

// Draws into a cleared frame. Its pictures list GL's row 0 first, so their coordinates are those that were drawn.
class CanvasTest : public GlTest {
protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

    CanvasTest() { clearCanvas(); }

    void clearCanvas() {
        EXPECT_TRUE(canvas_.focusFrameBuffer());
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    Picture picture() {
        Picture result(kWidth, kHeight);
        EXPECT_TRUE(canvas_.readPixels(result.pixels.data(), result.pixels.size() * sizeof(Rgba)));
        return result;
    }

    static AutoPtr<Texture2D> textureOf(const Picture& source) {
        auto texture = makeRef<Texture2D>(source.width, source.height);
        EXPECT_TRUE(texture->UploadTexturePixels(source.pixels.data(), source.pixels.size() * sizeof(Rgba)));
        return texture;
    }

    // A distance field of 256 x 1 texels that rises from 0 to 1 along u.
    static AutoPtr<Texture2D> distanceRamp() {
        Picture ramp(256, 1);
        for (int x = 0; x < ramp.width; ++x) ramp.at(x, 0).r = static_cast<uint8_t>(x);
        return textureOf(ramp);
    }

    Texture2D canvas_{kWidth, kHeight};
    const Mat4 projection_ = Mat4::orthographic(kWidth, kHeight);
};

}  // namespace tervyn::test
