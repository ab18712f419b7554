#include "text/renderer/path_texture_cache.h"

#include <algorithm>
#include <cmath>

#include "text/glyph/distance_field.h"
#include "text/paragraph/rect_math.h"
#include "text/style/style_hash.h"

namespace tervyn {
namespace {

// Texels across a path's bounds: a field of 512 at most, and enough across a thin path to give it an inside.
constexpr float kLongestSide = 512 - 2 * kPathFieldMargin;
constexpr float kShortestSide = 20;

uint32_t keyOf(const Path& path) {
    StyleHash hash;
    for (const PathContour& contour : path.contours()) {
        hash.add(static_cast<uint32_t>(contour.segments.size()));
        for (const PathSegment& segment : contour.segments) {
            for (int i = 0; i <= segment.degree; ++i) {
                hash.add(segment.points[static_cast<size_t>(i)]);
            }
        }
    }
    return hash.value();
}

// Each axis is scaled by itself, so that a long flat box keeps all the detail across its height.
Vec2 texelsAcross(Size size) {
    const float enlargement = std::max(1.0f, kShortestSide / std::min(size.width, size.height));
    const auto across = [&](float extent) { return std::clamp(std::floor(extent * enlargement), 1.0f, kLongestSide); };
    return {across(size.width), across(size.height)};
}

AutoPtr<PathTexture> buildTexture(const Path& path) {
    const Rect bounds = path.bounds();
    if (bounds.isEmpty() || !path.isFinite()) {
        return nullptr;
    }
    const Vec2 texels = texelsAcross(bounds.size());
    const Vec2 scale{texels.x / bounds.width, texels.y / bounds.height};
    Path fitted = path;
    fitted.transform(Matrix3::scaling(scale.x, scale.y));
    Raster field(static_cast<int>(texels.x) + 2 * kPathFieldMargin, static_cast<int>(texels.y) + 2 * kPathFieldMargin,
                 Raster::kAlphaChannels);
    auto result = makeRef<PathTexture>();
    result->texture = makeRef<Texture2D>(field.width, field.height, GL_RED);
    if (!GenerateMsdfFromPath(field, fitted) ||
        !result->texture->UploadTexturePixels(field.pixels.data(), field.pixels.size())) {
        return nullptr;
    }
    // The quad's margin is in path units, the field's in texels.
    result->rect = grown({kPathFieldMargin, kPathFieldMargin, texels.x, texels.y}, PathTexture::kMargin * scale.x,
                         PathTexture::kMargin * scale.y);
    return result;
}

}  // namespace

AutoPtr<PathTexture> PathTextureCache::getTexture(const Path& path) {
    const uint32_t key = keyOf(path);
    AutoPtr<PathTexture> texture = textures_.get(key);
    if (!texture && (texture = buildTexture(path))) {
        textures_.put(key, texture);
    }
    return texture;
}

}  // namespace tervyn
