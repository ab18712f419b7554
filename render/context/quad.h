#pragma once

#include <array>

#include "render/gl/gl_object.h"

namespace tervyn {

// x, y of four corners in strip order: top-left, top-right, bottom-left, bottom-right of the
// picture as a target stores it.
using QuadCorners = std::array<float, 8>;

constexpr QuadCorners kFullQuadPositions = {-1, -1, 1, -1, -1, 1, 1, 1};
constexpr QuadCorners kFullQuadCoordinates = {0, 0, 1, 0, 0, 1, 1, 1};
constexpr QuadCorners kFlippedQuadCoordinates = {0, 1, 1, 1, 0, 0, 1, 0};

// `matViewProjection` of a pass that transforms nothing, column-major.
constexpr std::array<float, 16> kPassProjection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

// The one quad that every pass of a render object draws. GL thread only.
class Quad {
public:
    static constexpr GLuint kPositionAttribute = 0;
    static constexpr GLuint kCoordinateAttribute = 1;

    // Draws into the bound frame buffer with the current program and blending, and leaves no
    // vertex array or buffer bound.
    void draw(const QuadCorners& positions = kFullQuadPositions, const QuadCorners& coordinates = kFullQuadCoordinates);

    // Makes the GL objects ahead of the first draw; false when the driver gives none.
    bool create();

private:
    GlVertexArray vertexArray_;
    GlBuffer vertexBuffer_;
};

// Drawing replaces what the target holds: the state of every effect pass.
void blendOff();
// Drawing lays premultiplied colours over what the target holds.
void blendOver();

}  // namespace tervyn
