#pragma once

#include <cstdint>
#include <functional>

#include "platform/pixel_size.h"
#include "render/base/mat4.h"
#include "render/base/ref_counted.h"
#include "render/gl/texture_2d.h"

namespace tervyn {

class SDFRendererImpl;
class WritingAnimNode;

// The picture that the hand-writing animation reveals, and where it lies on the target.
struct WritingSubject {
    SDFRendererImpl& renderer;
    Rect rect;
    int32_t rotation = 0;  // degrees
    bool flipX = false;
    bool flipY = false;
    int32_t key = 0;  // names the picture's traced outline in the renderer's cache
    PixelSize imageSize;
    // Packed 32-bit pixels. Asked for only when the outline has to be traced.
    std::function<const uint8_t*()> pixels;
};

// The hand-writing animation of one script: it shows a picture stroke by stroke. GL thread only.
class WritingReveal {
public:
    WritingReveal();
    WritingReveal(const WritingReveal&) = delete;
    WritingReveal& operator=(const WritingReveal&) = delete;
    ~WritingReveal();

    // A mode beyond the known ones leaves the mode as it is.
    void enable(bool enabled, int32_t mode);
    // Lays the strokes down up to `progress` and gives the pen's position; false without strokes or when disabled.
    bool advance(const WritingSubject& subject, float progress, Vec2& pen);
    // Lays what is written of the subject's `image` over the bound target, unless disabled. Returns the matrix that
    // takes the pen's position to clip space.
    Mat4 draw(const WritingSubject& subject, GLuint image, float alpha, PixelSize targetSize);

private:
    AutoPtr<WritingAnimNode> node_;
    AutoPtr<Texture2D> image_;  // stands for the texture of the last draw, which it does not own
};

}  // namespace tervyn
