/*
 * Sets up an image tip and derives the two lines that remap its grey levels for the shader.
 * adoptImage() settles kind, application, source rectangle and image; adjustment() then computes
 * the lines on first use and applyProgramUniforms() sends them. The result is cached, so whatever
 * it depends on has to reset adjustment_ when it changes.
 */
#include "doodle/brush/colorful_brush.h"

namespace tervyn {
namespace {

constexpr float kWhite = 255;
constexpr float kMidPointTolerance = 0.1f;

// The mean grey level of a four-byte image, weighted by alpha; nothing when it is all transparent.
std::optional<float> meanLevel(const CoreImage& image) {
    const std::span<const uint8_t> bytes = image.pixels();
    uint64_t levels = 0;
    uint64_t alphas = 0;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        const int level = (11 * bytes[i] + 16 * bytes[i + 1] + 5 * bytes[i + 2]) >> 5;
        // Adding 127 rounds the division to nearest. Level 200 at alpha 255 and level 100 at alpha
        // 51 add 200 and 20, and 220 * 255 / 306 gives a mean of about 183.3.
        levels += (level * bytes[i + 3] + 127) / 255;
        alphas += bytes[i + 3];
    }
    if (alphas == 0) return std::nullopt;
    return static_cast<float>(static_cast<double>(levels) * kWhite / static_cast<double>(alphas));
}

// A mid point at 0 or 255 leaves one line no width; its slope is then 0 instead of a division by
// zero.
float slope(float rise, float run) {
    return run > 0 ? rise / run : 0;
}

}  // namespace

void KisScalingSizeBrush::setBrushSize(float size) {
    // A 200 by 100 image set to size 50 gets the factor 0.25. While both sides are 0 the old
    // factor stays.
    if (const float side = std::max(width(), height()); side > 0) sizeFactor_ = size / side;
}

KisColorfulBrush::KisColorfulBrush(std::string fileName) {
    setFileName(std::move(fileName));
    KisBrush::setSpacing(kDefaultSpacing);
}

void KisColorfulBrush::adoptImage(AutoPtr<CoreImage> image, std::optional<Size> cell) {
    hasColor_ = !image->isGray();
    if (cell) {
        setBrushKind(hasColor_ ? BrushKind::ImageSheet : BrushKind::MaskSheet);
    } else {
        setBrushKind(hasColor_ ? BrushKind::Image : BrushKind::Mask);
    }
    setBrushApplication(hasColor_ ? BrushApplication::LightnessMap : BrushApplication::Mask);
    // For a sheet the source rectangle covers just the first cell. The image's own size has to be
    // read before the image is moved away below.
    const Size size = cell.value_or(Size{static_cast<float>(image->width()), static_cast<float>(image->height())});
    setSourceRect({0, 0, size.width, size.height});
    setTipImage(std::move(image));
}

void KisColorfulBrush::setTipImage(AutoPtr<CoreImage> image) {
    KisBrush::setTipImage(std::move(image));
    // The automatic mid point is measured on the image, so a new image makes the cached lines
    // stale.
    adjustment_.reset();
}

void KisColorfulBrush::setBrushApplication(BrushApplication application) {
    KisBrush::setBrushApplication(application);
    adjustment_.reset();
}

const LightnessAdjustment& KisColorfulBrush::adjustment() const {
    if (!adjustment_) adjustment_ = computeAdjustment();
    return *adjustment_;
}

LightnessAdjustment KisColorfulBrush::computeAdjustment() const {
    if (!isColorfulKind() || brushApplication() == BrushApplication::Stamp || !tipImage()) return {};
    const float mid = autoMidPoint_ ? meanLevel(*tipImage()).value_or(midPoint_) : midPoint_;
    if (std::abs(mid - kNeutralMidPoint) <= kMidPointTolerance && brightness_ == 0 && contrast_ == 0) return {};

    // Brightness moves the target from 127 towards white or black: 1 gives 255, 0.5 gives 191 and
    // -1 gives 0.
    const float target =
        kNeutralMidPoint + brightness_ * (brightness_ > 0 ? kWhite - kNeutralMidPoint : kNeutralMidPoint);
    LightnessAdjustment result{true, {0, 0}, {0, kWhite}, mid, target};
    // Full contrast keeps both slopes at 0 with offsets 0 and 255, a hard step at the mid point,
    // and avoids the division by zero in the gain.
    if (contrast_ == 1) return result;
    const float gain = contrast_ > 0 ? 1 / (1 - contrast_) : contrast_ + 1;
    result.slopes = Vec2{slope(target, mid), slope(kWhite - target, kWhite - mid)} * gain;
    // These offsets make both lines meet at the mid point and target. Mid 100 and target 127
    // without contrast give slopes 1.27 and about 0.826 and offsets 0 and about 44.4, so 0 and 255
    // map to themselves.
    result.offsets = Vec2{target, target} - result.slopes * mid;
    return result;
}

void KisColorfulBrush::applyProgramUniforms(DoodleShaderProgram& program) {
    if (!program.acceptsColorAdjustment()) return;
    const LightnessAdjustment& lines = adjustment();
    program.setUniform("u_adjA", lines.slopes);
    program.setUniform("u_adjB", lines.offsets);
    program.setUniform("u_adjMid", Vec2{lines.midPoint, lines.target});
    program.setUniform("u_adjEnabled", int{lines.enabled});
}

DoodleShaderProgram* KisColorfulBrush::selectDabProgram(DoodleRenderer& renderer, DabProgramParams& params) {
    // Must be set before the base class uses the parameters to select the program, which may be
    // null.
    params.distanceMask = !distanceMaskPath().empty();
    DoodleShaderProgram* program = KisBrush::selectDabProgram(renderer, params);
    if (program) program->setUniform("fade", distanceMaskFade_);
    return program;
}

}  // namespace tervyn
