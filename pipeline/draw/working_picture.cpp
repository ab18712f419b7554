/*
 * Holds a picture together with a turn, a clip and colour changes that are not yet applied, and
 * brings it to a target on the CPU, by a blit or with a textured quad. Cropping just narrows the
 * view; `flatten` carries out what is pending and goes on from the resulting target. `canBeCopied`
 * and `reachesPlaceOnCpu` hold the conditions that `copy` and `scale` rely on without testing them
 * again, so they have to be asked first and changed together with them.
 */
#include "pipeline/draw/working_picture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "pipeline/cpu/cpu_video_converter.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {

WorkingPicture::WorkingPicture(const ElementSource& source, int uprightTurn)
    : source_(source), view_{.uprightTurn = uprightTurn} {}

// Keeps a pointer to the target, which has to outlive this object or its next `flatten`.
WorkingPicture::WorkingPicture(const FrameBufferNode& target)
    : source_{.textures = {target.texture, target.size()}}, target_(&target) {}

PixelSize WorkingPicture::size() const {
    const PixelSize upright = source_.textures.size.turned(view_.uprightTurn);
    // At least 1, so that a sliver still gets a target: 0.0001 of 1920 pixels rounds to 0 and
    // becomes 1.
    const auto part = [](float fraction, int whole) {
        return std::max(1, static_cast<int>(std::lround(fraction * static_cast<float>(whole))));
    };
    return {part(view_.clip.width(), upright.width), part(view_.clip.height(), upright.height)};
}

// `clip` is in fractions of what is visible now, so crops add up. With 0.25 to 0.75 visible, a
// clip from 0.5 to 1 leaves 0.5 to 0.75 of the upright picture.
void WorkingPicture::crop(const PixelRect& clip) {
    const PixelRect was = view_.clip;
    view_.clip = {std::lerp(was.left, was.right, clip.left), std::lerp(was.top, was.bottom, clip.top),
                  std::lerp(was.left, was.right, clip.right), std::lerp(was.top, was.bottom, clip.bottom)};
}

const FrameBufferNode* WorkingPicture::flatten(OpenglCtx& ctx) {
    // The turn needs no test, as the constructor that sets `target_` leaves it at 0.
    if (target_ && view_.clip == kWholeClip && colors_.empty()) return target_;

    const PixelSize flat = size();
    const FrameBufferNode* target = pingPongTarget(ctx, flat.width, flat.height, source_.textures.texture);
    if (!target) return nullptr;
    const Placement whole{.show = {0, 0, static_cast<float>(flat.width), static_cast<float>(flat.height)}};
    if (canBeCopied(ctx, whole)) {
        if (copy(ctx, whole, *target) < 0) return nullptr;
    } else {
        target->bind();
        // The target may hold an older picture, which must be replaced and not blended with.
        blendOff();
        if (draw(ctx, whole, kFullQuadPositions) < 0) return nullptr;
    }

    // Has to be asked before the assignment, which drops the source, its mask, the clip and the
    // colours. They are in the target's pixels now and must not be applied twice.
    const bool opaque = isOpaque();
    *this = WorkingPicture(*target);
    source_.opaque = opaque;
    return target;
}

// A copy writes finished pixels: it reads no mask and applies no opacity.
bool WorkingPicture::canBeCopied(OpenglCtx& ctx, const Placement& placement) const {
    return source_.mask == 0 && placement.opacity == 1 && reachesPlaceOnCpu(ctx, placement);
}

// Joins the placement's mirror and turn to the picture's own turn and clip. The CPU paths work
// with the resulting view and size, not with `view_` and the stored size.
PlaneTurn WorkingPicture::turnFor(const Placement& placement) const {
    PictureView shown = view_;
    shown.mirror = placement.mirror;
    shown.finalTurn = placement.turn;
    return {shown, source_.textures.size};
}

bool WorkingPicture::reachesPlaceOnCpu(OpenglCtx& ctx, const Placement& placement) const {
    // Only video planes are turned here.
    const PlaneTurn turn = turnFor(placement);
    const bool turnable = turn.isNone() || (source_.planes.luma && canBeTurned(source_.planes));
    if (!ctx.fusesPasses || placement.rotation != 0 || !turnable) return false;
    // Without a one-to-one fit the picture has to be resampled: a part 960 pixels wide shown 480
    // wide ends here. An empty place is refused.
    if (!mapsTexelsToPixels(turn.view, turn.size, placement.show)) {
        return placement.show.width() > 0 && placement.show.height() > 0 && canBeScaled(ctx);
    }
    // A blit cannot change colours, so a target with pending ones has to be drawn.
    if (target_) return colors_.empty();
    // `copy` and `scale` dereference the table they look up, so one must be found here whenever
    // there are colours.
    return ctx.state<CpuVideoConverter>().isFasterFor(source_.planes) &&
           (colors_.empty() || ctx.state<ColorTables>().find(source_.textures, colors_));
}

// Resampling reads from memory, which rules out a picture that is held in a target.
bool WorkingPicture::canBeScaled(OpenglCtx& ctx) const {
    if (!ctx.scalesOnCpu || target_) return false;
    auto& converter = ctx.state<CpuVideoConverter>();
    if (converter.isFasterFor(source_.planes)) {
        return colors_.empty() || ctx.state<ColorTables>().find(source_.textures, colors_);
    }
    const StillPixels& still = source_.still;
    // Stills are scaled without a colour table, hence no pending colours. A line must hold four
    // bytes for each pixel, so 640 pixels need at least 2560; longer, padded lines pass.
    return converter.isSoftwareRenderer() && colors_.empty() && still.pixels && !still.size.empty() &&
           still.lineSize >= still.size.width * 4;
}

int32_t WorkingPicture::scale(OpenglCtx& ctx, const Placement& placement, const FrameBufferNode& destination) const {
    const PlaneTurn turn = turnFor(placement);
    const SampleGrid grid = turn.gridFor(placement.show, destination.size());
    // Nothing of the place falls on the target, which counts as success.
    if (grid.to.empty()) return kOk;
    auto& converter = ctx.state<CpuVideoConverter>();
    // Without planes, `canBeScaled` can have agreed just because of the still.
    if (!source_.planes.luma) {
        converter.scale(source_.still, grid, destination);
        return kOk;
    }
    // The grid is in pixels of the turned picture, so the planes have to be turned by the same
    // `turn` before they are sampled.
    const YuvPlanes planes = ctx.state<TurnedPlanes>().turn(source_.planes, turn);
    if (colors_.empty()) {
        converter.convert(planes, yuvConversionOf(source_.textures), grid, destination);
        return kOk;
    }
    return converter.convert(ctx, planes, *ctx.state<ColorTables>().find(source_.textures, colors_), grid, destination);
}

// Where to read and where to write when texels and pixels match one to one; both boxes take their
// size from `show`, so the result is meaningless for a scaled picture. With a clip from 0.25 to
// 0.75 of 1920 and a place 960 wide at 100, it reads from 480 and writes to 100.
std::pair<PixelBox, PixelBox> WorkingPicture::texelBoxes(const Placement& placement) const {
    const PlaneTurn turn = turnFor(placement);
    const auto pixel = [](float value) { return static_cast<int>(std::lround(value)); };
    const int width = pixel(placement.show.width());
    const int height = pixel(placement.show.height());
    const PixelBox from{pixel(turn.view.clip.left * static_cast<float>(turn.size.width)),
                        pixel(turn.view.clip.top * static_cast<float>(turn.size.height)), width, height};
    const PixelBox to{pixel(placement.show.left), pixel(placement.show.top), width, height};
    return {from, to};
}

int32_t WorkingPicture::copy(OpenglCtx& ctx, const Placement& placement, const FrameBufferNode& destination) const {
    const PlaneTurn turn = turnFor(placement);
    // The same test as in `reachesPlaceOnCpu`, so the way taken here is the one whose conditions
    // were checked there.
    if (!mapsTexelsToPixels(turn.view, turn.size, placement.show)) return scale(ctx, placement, destination);
    const auto [from, to] = texelBoxes(placement);
    if (target_) {
        blit(*target_, from, destination, to);
        return kOk;
    }
    auto& converter = ctx.state<CpuVideoConverter>();
    const YuvPlanes planes = ctx.state<TurnedPlanes>().turn(source_.planes, turn);
    if (colors_.empty()) {
        converter.convert(planes, yuvConversionOf(source_.textures), from, destination, to);
        return kOk;
    }
    ColorTable& table = *ctx.state<ColorTables>().find(source_.textures, colors_);
    return converter.convert(ctx, planes, table, from, destination, to);
}

// Converts just the pixels of `part`, straight from the video planes. Pending colours, mask and
// opacity are not looked at, so it suits a picture that has none.
void WorkingPicture::copyPart(OpenglCtx& ctx, const Placement& placement, const FrameBufferNode& destination,
                              PixelBox part) const {
    auto& converter = ctx.state<CpuVideoConverter>();
    const YuvConversion conversion = yuvConversionOf(source_.textures);
    const PlaneTurn turn = turnFor(placement);
    const YuvPlanes planes = ctx.state<TurnedPlanes>().turn(source_.planes, turn);
    if (!mapsTexelsToPixels(turn.view, turn.size, placement.show)) {
        const SampleGrid inPart = turn.gridFor(placement.show, destination.size()).partIn(part);
        if (!inPart.to.empty()) converter.convert(planes, conversion, inPart, destination);
        return;
    }
    const auto [from, to] = texelBoxes(placement);
    // The source box moves as far as `part` lies from the corner of the place: reading from 480
    // for a place at 100, a part at 164 reads from 544. `part` has to lie within the place.
    converter.convert(planes, conversion, {from.x + part.x - to.x, from.y + part.y - to.y, part.width, part.height},
                      destination, part);
}

bool WorkingPicture::goesAsI420(OpenglCtx& ctx, const Placement& placement, const I420Backdrop& under,
                                const PlanarExport& frame) const {
    const GeneralSource& textures = source_.textures;
    // `writeI420` is given no colour conversion, so the planes must already have the matrix and
    // range that the frame is to have.
    const bool encoderColours = textures.matrix == ColorMatrix::Bt601 && textures.range == ColorRange::Video;
    // Refusal comes before anything is written, so the caller can still take another way.
    if (target_ || !source_.planes.luma || source_.mask || !colors_.empty() || !encoderColours ||
        !reachesPlaceOnCpu(ctx, placement)) {
        return false;
    }
    const PlaneTurn turn = turnFor(placement);
    const YuvPlanes planes = ctx.state<TurnedPlanes>().turn(source_.planes, turn);
    writeI420(planes, turn.gridFor(placement.show, frame.size), under, frame);
    return true;
}

int32_t WorkingPicture::draw(OpenglCtx& ctx, const Placement& placement, const QuadCorners& positions,
                             bool dark) const {
    // Video that was left for the CPU is not in its textures yet; without this the quad would show
    // an older frame.
    if (const int32_t result = source_.fillTextures(); result < 0) return result;
    const GeneralDraw general{.source = source_.textures,
                              .colors = colors_.empty() ? nullptr : &colors_,
                              .alpha = placement.opacity,
                              .dark = dark,
                              .grayUse = source_.mask ? GrayUse::Alpha : GrayUse::None,
                              .grayTexture = source_.mask};
    if (const int32_t result = useGeneralProgram(ctx, general); result < 0) return result;

    // The turn is done by the texture coordinates, so the size stays the stored one, unlike on the
    // CPU paths.
    PictureView view = view_;
    view.mirror = placement.mirror;
    view.finalTurn = placement.turn;
    const PixelRect& show = placement.show;
    std::optional<PointSampling> pointSampling;
    // A rotated quad puts pixels between texels and keeps its filtering.
    if (placement.rotation == 0 && mapsTexelsToPixels(view, source_.textures.size, show)) {
        pointSampling.emplace(ctx.state<PointSampling::Sampler>(), kSourceTextureUnit);
    }
    // `positions` alone says where the quad lands; `show` gives just the size that the coordinates
    // are worked out for.
    ctx.quad.draw(positions, viewCoordinates(view, source_.textures.size, show.width(), show.height()));
    return kOk;
}

}  // namespace tervyn
