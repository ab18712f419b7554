/*
 * Dabs are queued one at a time, each with its placement and opacity already worked out, and are
 * drawn together later. drawDabs gathers the queue on a texture aside and lays that texture over
 * the view once, with the blend of the stroke. Textures, shader program and batches are set up
 * anew at each draw. An effect program, if the brush selects one, is given the stroke's opacity;
 * otherwise limitOpacity may go over the same dabs a second time. Drawing leaves the queue as it
 * is, so clearDabs has to empty it.
 */
#include "doodle/brush/brush_based_paint_op.h"

#include "doodle/brush/brush_math.h"
#include "doodle/canvas_gl.h"
#include "doodle/doodle_renderer.h"
#include "render/base/log_print.h"

namespace tervyn {
namespace {

constexpr size_t kDabsPerBatch = 3000;
constexpr uint8_t kOpaque = 255;

constexpr BlendFunc kErase{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kAdd{GL_ONE, GL_ONE};
constexpr BlendFunc kKeepInside{GL_ZERO, GL_SRC_ALPHA};

// Indexed by the setting "blendFunc".
constexpr std::array<BlendFunc, 11> kStrokeBlends{{
    kBlendPremultiplied,
    kBlendSourceAlpha,
    kBlendDisabled,
    {GL_SRC_ALPHA, GL_ONE},
    kErase,
    {GL_DST_ALPHA, GL_ZERO},
    kAdd,
    {GL_ONE_MINUS_DST_COLOR, GL_ONE},
    kKeepInside,
    kBlendDisabled,
    {GL_ZERO, GL_ONE},
}};

// Whether the target stays as it is where the stroke is transparent.
bool sparesSurroundings(const BlendFunc& blend) {
    // A transparent source pixel has alpha 0, so a destination factor of 1 or of 1 - 0 keeps the
    // target. GL_SRC_ALPHA, as in kKeepInside, would be 0 there and wipe it.
    return blend.destination == GL_ONE || blend.destination == GL_ONE_MINUS_SRC_ALPHA;
}

AutoPtr<Texture2D> withMipmaps(AutoPtr<Texture2D> texture) {
    // The filter changes only once the levels exist, because OpenGL treats a texture with a mipmap
    // filter but incomplete levels as unusable. A null texture passes through to the caller.
    if (texture && texture->generateMipmap()) {
        texture->setTextureParameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    return texture;
}

}  // namespace

KisBrushBasedPaintOp::KisBrushBasedPaintOp(const KisBrushPaintOpSettings& settings)
    : brush_(settings.brush()), resources_(settings.resourceInterface()) {
    if (!brush_) {
        LogPrint(Severity::Warning, kLogTag, "Could not find brush tip");
        return;
    }
    brush_->resetForStroke();
    opacityOption_.readFromSettings(settings);
    flowOption_.readFromSettings(settings);
    sharpnessOption_.readFromSettings(settings);
    textureOption_.readGrainSettings(settings);
    // A negative setting turns into a huge size_t, so the one comparison rejects it along with
    // numbers past the table, and blend_ stays premultiplied.
    const auto blend = static_cast<size_t>(settings.intValue("blendFunc", 0));
    if (blend < kStrokeBlends.size()) blend_ = kStrokeBlends[blend];
}

bool KisBrushBasedPaintOp::isEraser() const {
    return blend_ == kErase;
}

// Needs a brush, which the caller has to check. The placement is computed after afterDab, so it
// sees the brush as that call leaves it.
void KisBrushBasedPaintOp::queueDab(Color4B color, Vec2 position, const DabGeometry& geometry,
                                    const PaintingInfo& info) {
    // The colour's alpha is an opacity of the stroke, which overlapping dabs must not add up.
    paintAlpha_ = static_cast<float>(color.a) / kOpaque;
    // toByte truncates: an option opacity of 0.5 with a colour alpha of 255 gives 127.5 and is
    // stored as 127.
    const uint8_t opacity = brush_math::toByte(opacityOption_.opacity(info) * paintAlpha_);
    brush_->afterDab(info, ++dabCount_);
    DabRequest dab = computeDabPlacement(position, geometry, info);
    dab.color = {color.r, color.g, color.b, kOpaque};
    dab.opacity = opacity;
    // A dab without a finite centre is dropped, as it would spoil dabBounds, but dabCount_ has
    // counted it already.
    if (brush_math::isFinite(dab.rect.center())) dabs_.push_back(dab);
}

DabRequest KisBrushBasedPaintOp::computeDabPlacement(Vec2 position, const DabGeometry& geometry,
                                                     const PaintingInfo& info) const {
    const auto [width, height] = brush_->dabSize(geometry);
    const Vec2 anchor = brush_->dabAnchor();
    // The anchor is a fraction of the dab's size: at x = 100, a width of 20 and an anchor of 0.5
    // put the corner at 90. Sharpness acts on this corner, not on the centre.
    const Vec2 corner = sharpnessOption_.apply(info, position - Vec2{width * anchor.x, height * anchor.y});
    DabRequest dab;
    dab.rect = {corner.x, corner.y, width, height};
    dab.rotation = brush_math::normalizeAngle(brush_->angle() + geometry.rotation);
    dab.sourceRect = brush_->sourceRect();
    dab.margin = brush_->dabMargin();
    return dab;
}

Rect KisBrushBasedPaintOp::dabBounds() const {
    if (dabs_.empty()) return {};
    Vec2 low = dabs_.front().rect.center();
    Vec2 high = low;
    for (const DabRequest& dab : dabs_) {
        const Vec2 center = dab.rect.center();
        // Half the diagonal reaches the corners at any rotation, so the angle can be ignored: a
        // dab of 30 by 40 has a radius of 25 plus its margin.
        const float radius = std::hypot(dab.rect.width, dab.rect.height) / 2 + dab.margin;
        low = {std::min(low.x, center.x - radius), std::min(low.y, center.y - radius)};
        high = {std::max(high.x, center.x + radius), std::max(high.y, center.y + radius)};
    }
    return Rect::fromEdges(low.x, low.y, high.x, high.y);
}

void KisBrushBasedPaintOp::drawDabs(DoodleRenderer& renderer, const Mat4& projection) {
    if (!brush_) return;
    // Blends that alter the target under transparent pixels must reach the whole view, so they get
    // no clip. The scope lasts to the end of the method and covers both the gathering and the
    // final blend.
    const ClipScope clip(sparesSurroundings(blend_) ? std::optional(dabBounds()) : std::nullopt);
    const AutoPtr<Texture2D> stroke = renderer.drawAside("draw", [&] { drawStroke(renderer, projection); });
    if (stroke) renderer.drawOverView(*stroke, blend_);
}

// Returns a pass without a program when the tip has no texture, which drawStroke takes as nothing
// to draw. The inputs keep a fixed order: tip, distance mask, grain, source texture.
KisBrushBasedPaintOp::DabPass KisBrushBasedPaintOp::prepareDabPass(DoodleRenderer& renderer) {
    DabPass pass;
    if (!brush_->isGenerated()) {
        pass.tip = withMipmaps(brush_->tipImage() ? brush_->tipImage()->texture() : nullptr);
        if (!pass.tip) return {};
        pass.inputs.push_back(pass.tip);
    }
    AutoPtr<Texture2D> grain;
    if (resources_) {
        if (const AutoPtr<Texture2D> mask = withMipmaps(resources_->loadResourceTexture(brush_->distanceMaskPath()))) {
            pass.inputs.push_back(mask);
        } else {
            // Cleared before selectDabProgram runs, so that the brush does not select a program
            // for a mask that is missing from the inputs.
            brush_->setDistanceMaskPath({});
        }
        grain = textureOption_.grainTexture(*resources_);
    }

    DabProgramParams params;
    params.grain = static_cast<bool>(grain);
    params.sourceTexture = sourceTexture_ != nullptr;
    params.maxSide = std::max(renderer.getViewSize().width, renderer.getViewSize().height);
    pass.program = brush_->selectDabProgram(renderer, params);
    if (pass.program && grain) {
        textureOption_.applyGrain(*pass.program, *grain);
        pass.inputs.push_back(grain);
    }
    if (params.sourceTexture) pass.inputs.emplace_back(sourceTexture_);
    // Where two dabs each cover half a pixel, the maximum stays at 0.5, while premultiplied
    // blending would give 0.75.
    pass.coverageByMax = brush_->paintsPixelShares() && !grain && !params.sourceTexture;
    return pass;
}

void KisBrushBasedPaintOp::drawStroke(DoodleRenderer& renderer, const Mat4& projection) {
    if (dabs_.empty()) return;
    const DabPass pass = prepareDabPass(renderer);
    if (!pass.program) return;
    const auto drawColors = [&] {
        // The blend equation is global OpenGL state, so it is put back to GL_FUNC_ADD right after
        // the quads.
        if (pass.coverageByMax) glBlendEquation(GL_MAX);
        drawQuads(renderer, pass, KisDabTextureAtlas::Mode::Color, projection);
        glBlendEquation(GL_FUNC_ADD);
    };

    DabProgramParams effectParams;
    effectParams.alpha = strokeOpacity();
    effectParams.color = dabs_.front().color;
    effectParams.matrix = projection;
    // The effect program receives the opacity as alpha, so this branch returns before
    // limitOpacity, which would apply it a second time.
    if (ShaderProgram* effect = brush_->selectEffectPassProgram(renderer, effectParams)) {
        const AutoPtr<Texture2D> coverage = renderer.drawAside("pass", drawColors);
        if (coverage) drawUpright(*effect, {coverage.get()});
        return;
    }
    drawColors();
    if (strokeOpacity() != 1) limitOpacity(renderer, pass, projection);
}

void KisBrushBasedPaintOp::drawQuads(DoodleRenderer& renderer, const DabPass& pass, KisDabTextureAtlas::Mode mode,
                                     const Mat4& projection) {
    const auto atlas =
        KisDabTextureAtlas::create(pass.tip, std::min(dabs_.size(), kDabsPerBatch), renderer.getViewSize());
    if (!atlas) return;
    ShaderProgram::Inputs inputs;
    for (const AutoPtr<Texture2D>& texture : pass.inputs) inputs.push_back(texture.get());
    // limitOpacity draws the Opacity mode under GL_MAX, where OpenGL ignores the blend factors.
    const BlendFunc& blend = mode == KisDabTextureAtlas::Mode::Color ? kBlendPremultiplied : kAdd;

    for (const DabRequest& dab : dabs_) {
        atlas->appendDab(dab, mode);
        // A batch goes out when it is full or at the last dab, which is recognised by its address;
        // the loop variable must therefore stay a reference. At one quad per dab, 7000 dabs are
        // drawn as 3000, 3000 and 1000.
        if (atlas->getTotalQuads() < kDabsPerBatch && &dab != &dabs_.back()) continue;
        pass.program->setDrawData(blend, atlas->getQuads(), atlas->getIndices(), atlas->getTotalQuads(), projection);
        pass.program->processInputs(inputs);
        atlas->setTotalQuads(0);
    }
}

// Overlapping dabs add up to full cover, so the stroke is multiplied by the largest dab opacity of each pixel.
void KisBrushBasedPaintOp::limitOpacity(DoodleRenderer& renderer, const DabPass& pass, const Mat4& projection) {
    // A soft edge is in the stroke already and must not count twice.
    if (brush_->isGenerated()) {
        // Set only now because the colours were drawn with this same program and needed their soft
        // edge.
        pass.program->setUniform("fade", 1.0f);
        pass.program->setUniform("footprint", 1.0f);
    }
    // Two overlapping dabs of opacity 0.5 leave a limit of 0.5, not 0.75. This runs inside the
    // callback of drawDabs, so the limit is applied to the gathered stroke before that reaches the
    // view.
    const AutoPtr<Texture2D> limit = renderer.drawAside("pass", [&] {
        glBlendEquation(GL_MAX);
        drawQuads(renderer, pass, KisDabTextureAtlas::Mode::Opacity, projection);
        glBlendEquation(GL_FUNC_ADD);
    });
    if (limit) renderer.drawOverView(*limit, kKeepInside);
}

}  // namespace tervyn
