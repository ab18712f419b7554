// Where the corners of a quad lie on its target and in its source.
#pragma once

#include "pipeline/cpu/linear_resampler.h"
#include "platform/pixel_size.h"
#include "render/base/geometry.h"
#include "render/context/quad.h"
#include "tervyn_base/base.h"

namespace tervyn {

// All of a picture, as fractions of its width and height.
constexpr PixelRect kWholeClip = {0, 0, 1, 1};

// How a stored picture is looked at: turned upright, cut, mirrored and turned again, in this order. Turns are clockwise
// degrees; anything but 90, 180 and 270 is none.
struct PictureView {
    int uprightTurn = 0;
    PixelRect clip = kWholeClip;  // fractions of the upright picture
    int mirror = 0;
    int finalTurn = 0;
};

// Where a point of a picture turned clockwise by `degrees` was before the turn, in fractions of each picture.
Vec2 beforeTurn(Vec2 point, int degrees);

// A clip in pixels of a picture of `size` as fractions of it, kept inside it. A right or bottom of 0 is the picture's
// own, and a clip without an area is the whole picture.
PixelRect normalisedClip(const PixelRect& clip, PixelSize size);

// Positions for a rectangle in pixels of a target, rotated clockwise about its centre.
QuadCorners apiOpenGLPixelRectToVertices(const PixelRect& rect, PixelSize target, float degrees = 0);

// Texture coordinates that show `view` of a picture of `stored` pixels over `shownWidth` x `shownHeight` pixels.
QuadCorners viewCoordinates(const PictureView& view, PixelSize stored, float shownWidth, float shownHeight);

// Whether showing `view` unrotated in `show` puts each texel on exactly one pixel.
bool mapsTexelsToPixels(const PictureView& view, PixelSize stored, const PixelRect& show);

// The pixels of a target of `target` pixels that showing `view` unrotated and unturned in `show` draws, and where the
// driver samples the stored picture for each.
SampleGrid sampleGrid(const PictureView& view, PixelSize stored, const PixelRect& show, PixelSize target);

// Whether a quad with upright edges covers its whole target.
bool coversTarget(const QuadCorners& positions);

// The pixels of a target that a quad can touch.
PixelBox coveredPixels(const QuadCorners& positions, PixelSize target);

}  // namespace tervyn
