/*
 * Carries out fills in two steps: `paintOperation` turns an operation's settings into `config_`,
 * and `render` later draws what that holds. A flood fill collects the pixels reached from a seed
 * in a selection, then draws the selection as one coloured quad. Image and texture fills both end
 * in `drawTextureInRegion`, which copies a part of the picture to a part of the canvas. A flood
 * fill can also be set up directly through `setFloodFill`, which is the way to give it probe
 * points.
 */
#include "doodle/brush/fill_painter.h"

#include "doodle/brush/brush_math.h"
#include "doodle/brush/scanline_flood_fill.h"
#include "doodle/canvas_gl.h"
#include "doodle/doodle_renderer.h"

namespace tervyn {
namespace {

// The four numbers are edges, not an origin and a size. Any other kind of value gives an empty
// rectangle, which later stands for the whole canvas or picture.
Rect rectOf(const Value& edges) {
    const auto* sides = edges.getIf<Value::Float4>();
    return sides ? Rect::fromEdges((*sides)[0], (*sides)[1], (*sides)[2], (*sides)[3]) : Rect{};
}

std::vector<Value::Int2> pixelsOf(const Value& list) {
    std::vector<Value::Int2> pixels;
    const auto* points = list.getIf<ValueVector>();
    if (!points) return pixels;
    for (const Value& point : *points) {
        // Entries that are neither kind of pair are skipped. Float pairs lose their fraction, so
        // 3.7 becomes 3.
        if (const auto* whole = point.getIf<Value::Int2>()) pixels.push_back(*whole);
        if (const auto* exact = point.getIf<Value::Float2>()) {
            pixels.push_back({brush_math::truncate((*exact)[0]), brush_math::truncate((*exact)[1])});
        }
    }
    return pixels;
}

}  // namespace

AutoPtr<Texture2D> loadFillImage(CoreResourceInterface& resources, const std::string& path, Size canvas) {
    // The longer canvas side serves as the one limit, so on a canvas of 800 x 600 the loader is
    // given 800.
    return resources.loadResourceTexture(path, static_cast<int>(std::max(canvas.width, canvas.height)));
}

void KisFillPainter::setFloodFill(Vec2 seed, Color4B color, float threshold, const Value& probePoints) {
    config_.mode = FillMode::Flood;
    config_.seed = seed;
    config_.color = color;
    config_.threshold = brush_math::limit(threshold, 0, 1);
    config_.probePoints = pixelsOf(probePoints);
}

// Only records what to draw. False means that the operation has nothing usable to render.
bool KisFillPainter::paintOperation(const DoodleBatchOp& operation, bool) {
    const KisValueMap settings(operation.settings);
    switch (operation.fillMode) {
        case FillMode::Flood:
            // The first point is the seed, so a flood fill without points cannot start.
            if (operation.points.empty()) return false;
            setFloodFill(operation.points.front().position, brush_math::colorFromArgb(operation.color),
                         settings.floatValue("threshold", kDefaultThreshold), Value());
            // Returns before the region and clip are read, since a flood fill uses neither.
            return true;
        case FillMode::Image: config_.imagePath = settings.lookup("imagePath").asString(); break;
        case FillMode::Texture:
            config_.flipY = settings.boolValue("flipY", false);
            if (auto* source = objectAt<FillTextureResource>(settings, "fillTexture")) {
                config_.fillTexture = AutoPtr(source);
            }
            break;
        // Leaves before the mode, region and clip are stored, so those of the previous operation
        // stay.
        default: return false;
    }
    config_.mode = operation.fillMode;
    config_.region = rectOf(settings.lookup("region"));
    config_.clip = rectOf(settings.lookup("clip"));
    return true;
}

bool KisFillPainter::render(KisPaintDevice& target, DoodleRenderer& renderer, const Mat4& projection) {
    // Must come first, because a flood fill takes its decisions from the target's pixels.
    applyPendingClear(target);
    // The flood fill marks the target as changed by itself; the other two modes leave that to the
    // lines below.
    if (config_.mode == FillMode::Flood) return floodFill(target, renderer, projection);
    const bool drawn = config_.mode == FillMode::Image ? fillWithImage(renderer) : fillWithTexture(renderer);
    if (drawn) target.markChanged();
    return drawn;
}

// The result and the report differ on purpose: when `fill` finds nothing to draw, the host is told
// false but the caller gets true. When the selection was found and could not be drawn, both are
// false.
bool KisFillPainter::floodFill(KisPaintDevice& target, DoodleRenderer& renderer, const Mat4& projection) const {
    KisPixelSelection selection(target.width(), target.height());
    ScanlineFloodFill flood(target, config_.seed, brush_math::toByte(config_.threshold));
    const bool found = flood.fill(selection, config_.probePoints);
    const bool drawn = found && drawSelection(selection, renderer, projection);
    if (drawn) target.markChanged();
    renderer.reportFill(drawn);
    return drawn || !found;
}

// The quad spans the whole selection, with positions in pixels for the projection and texture
// coordinates from 0 to 1. The selection's texture decides which pixels take the colour.
bool KisFillPainter::drawSelection(KisPixelSelection& selection, DoodleRenderer& renderer,
                                   const Mat4& projection) const {
    DoodleShaderProgram* program = renderer.getDoodleProgram(DoodleProgramKind::Fill);
    if (!program || !selection.uploadTexture()) return false;
    const auto corner = [&](float across, float down) {
        const Vec2 position{across * static_cast<float>(selection.width()),
                            down * static_cast<float>(selection.height())};
        return V2F_C4B_T2F{position, config_.color, {across, down}, {}};
    };
    const V2F_C4B_T2F_Quad quad{corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)};
    program->setDrawData(kBlendPremultiplied, &quad, kQuadIndices.data(), 1, projection);
    return program->processInput(&selection.texture());
}

// The picture is loaded anew for each render and held only until the draw is done.
bool KisFillPainter::fillWithImage(DoodleRenderer& renderer) const {
    if (!resources()) return false;
    const AutoPtr<Texture2D> picture = loadFillImage(*resources(), config_.imagePath, renderer.getViewSize());
    return picture && drawTextureInRegion(*picture, renderer);
}

bool KisFillPainter::fillWithTexture(DoodleRenderer& renderer) const {
    const Texture2D* picture = config_.fillTexture ? config_.fillTexture->acquireTexture() : nullptr;
    if (!picture) return false;
    const bool drawn = drawTextureInRegion(*picture, renderer);
    // Pairs with the successful acquire above and has to follow the draw, which still reads the
    // texture. A failed acquire returns earlier and releases nothing.
    config_.fillTexture->releaseTexture();
    return drawn;
}

bool KisFillPainter::drawTextureInRegion(const Texture2D& texture, DoodleRenderer& renderer) const {
    ShaderProgram* copy = renderer.getPassProgram(PassProgramKind::Copy);
    if (!copy) return false;
    const auto width = static_cast<float>(texture.getWidth());
    const auto height = static_cast<float>(texture.getHeight());
    const Rect clip = config_.clip.isEmpty() ? Rect{0, 0, width, height} : config_.clip;
    // The shader takes fractions of the picture: a clip that starts at 50 in a picture 200 wide
    // starts at 0.25.
    copy->setSourceRect({clip.x / width, clip.y / height, clip.width / width, clip.height / height},
                        texture.orientation());
    const Size view = renderer.getViewSize();
    // The flag is passed on inverted, so a fill with `flipY` unset asks the program for a flip.
    copy->setTargetTransform({.rect = config_.region.isEmpty() ? Rect{0, 0, view.width, view.height} : config_.region,
                              .flipY = !config_.flipY});
    return copy->processInput(&texture);
}

}  // namespace tervyn
