#pragma once

#include <cstdint>
#include <optional>

#include "render/base/path.h"
#include "text/font/raster.h"

namespace tervyn {

class SDFRenderer;

// Packed rows of R, G, B, A bytes, top row first. Not owned.
struct WritingImageBuffer {
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr;
};

// Turns the bright areas of an image into outlines. Each step is repeated only after the one before it has changed.
class WritingPathTracer {
public:
    // Keeps the image as grey levels, stretched to the full range but for its darkest and brightest hundredth.
    void setImage(const WritingImageBuffer& image);
    // Levels above `level` count as bright.
    void threshold(int level);
    // Replaces `path` by the outlines and holes, in image pixels. False leaves it alone.
    bool tracePath(Path& path);

private:
    Raster grey_;
    std::optional<int> threshold_;
    std::optional<Path> traced_;
};

// Makes sure that the renderer's writing-points cache has the outlines of an image under `key`. Gives the key, or 0
// when there is no image or it cannot be traced.
int32_t QZTraceWritingPoints(SDFRenderer* renderer, const uint8_t* pixels, int width, int height, int32_t key);

}  // namespace tervyn
