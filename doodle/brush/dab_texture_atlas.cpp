/*
 * Turns dab requests into textured quads that are drawn in one batch. Each dab's rectangle is
 * widened by its margin, matched to a rectangle of the tip in texture coordinates, turned about
 * its centre and appended after the quads already there. The canvas size given at creation scales
 * the centre that each vertex carries.
 */
#include "doodle/brush/dab_texture_atlas.h"

#include "doodle/brush/brush_math.h"
#include "render/base/matrix3.h"

namespace tervyn {
namespace {

Rect grown(const Rect& rect, float across, float down) {
    return {rect.x - across, rect.y - down, rect.width + 2 * across, rect.height + 2 * down};
}

}  // namespace

AutoPtr<KisDabTextureAtlas> KisDabTextureAtlas::create(AutoPtr<Texture2D> tip, size_t capacity, Size canvas) {
    AutoPtr<KisDabTextureAtlas> atlas = makeRef<KisDabTextureAtlas>();
    if (!atlas->initWithCapacity(capacity)) return nullptr;
    atlas->setTexture(std::move(tip));
    atlas->canvas_ = canvas;
    return atlas;
}

// Without a tip the coordinates run from 0 to 1 over the dab, whatever `texels` holds.
Rect KisDabTextureAtlas::textureRect(const Rect& texels) const {
    if (!getTexture()) return {0, 0, 1, 1};
    const auto width = static_cast<float>(getTexture()->getWidth());
    const auto height = static_cast<float>(getTexture()->getHeight());
    return {texels.x / width, texels.y / height, texels.width / width, texels.height / height};
}

void KisDabTextureAtlas::appendDab(const DabRequest& dab, Mode mode) {
    const Vec2 center = dab.rect.center();
    // A positive rotation turns anticlockwise on the canvas, whose y points down.
    const Matrix3 turn = Matrix3::rotation(-brush_math::toDegrees(dab.rotation), center);
    // The margin carries on the texture coordinates, so that the shader still finds the dab's edge where it was.
    const bool hasMargin = dab.margin > 0 && !dab.rect.isEmpty();
    const Rect quad = hasMargin ? grown(dab.rect, dab.margin, dab.margin) : dab.rect;
    Rect source = textureRect(dab.sourceRect);
    if (hasMargin) {
        // The source grows in proportion: a margin of 1 on a dab 10 wide with a source width of 1
        // adds 0.1 at either side, giving -0.1 to 1.1.
        source =
            grown(source, dab.margin * source.width / dab.rect.width, dab.margin * source.height / dab.rect.height);
    }
    const auto vertex = [&](float across, float down) {
        const auto pointOf = [&](const Rect& rect) {
            return rect.origin() + Vec2{rect.width * across, rect.height * down};
        };
        // Only the position is turned; the texture coordinates stay upright, so the tip turns
        // along with the quad.
        return V2F_C4B_T2F{.position = turn.mapPoint(pointOf(quad)),
                           .color = mode == Mode::Color ? dab.color : Color4B{0, 0, 0, dab.opacity},
                           .texCoord = pointOf(source),
                           .extra = {center.x / canvas_.width, center.y / canvas_.height}};
    };
    const size_t index = getTotalQuads();
    // A dab that finds no room is dropped.
    if (makeRoomFor(index)) insertQuad({vertex(0, 1), vertex(1, 1), vertex(0, 0), vertex(1, 0)}, index);
}

}  // namespace tervyn
