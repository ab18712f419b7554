/*
 * Turns a host's look settings into values of our own: adjustments become integers, and tone
 * curves become linked lists stored in vectors. The copied curve heads point into the point
 * vectors of the same ToneCurves, so heads and points have to be renewed together.
 */
#include "core/media_look.h"

#include "core/numeric.h"

namespace tervyn {

static_assert(sizeof(QZQuadRangle) == 32);
static_assert(sizeof(QZHsl) == 96);
// Four pointers fill 32 bytes only where a pointer takes 8, so a 32-bit build stops here.
static_assert(sizeof(QZCurvePoint) == 16 && sizeof(QZRgbCurve) == 32);
static_assert(sizeof(QZHighLightShadow) == 16);
static_assert(sizeof(QZFilterAdjustment) == 84 && offsetof(QZFilterAdjustment, hsl) == 52 &&
              offsetof(QZFilterAdjustment, highLightShadow) == 68);
static_assert(sizeof(QZBlur) == 4116 && offsetof(QZBlur, maskPath) == 20);
static_assert(sizeof(QZFaceBeauty) == 56);

namespace {

// Far more than a curve can use; it ends the walk of a list that runs in a circle.
constexpr size_t kMaxCopiedPoints = 1024;

const QZCurvePoint* copyPoints(const QZCurvePoint* first, std::vector<QZCurvePoint>& points) {
    points.clear();
    // Two points that link to each other give 1024 entries, the last of which ends the copied
    // list.
    for (const auto* point = first; point && points.size() < kMaxCopiedPoints; point = point->next) {
        points.push_back({point->x, point->y, nullptr});
    }
    // Linked only once the vector has stopped growing, because push_back may move the points and
    // leave earlier addresses dangling. The last point keeps its null `next`.
    for (size_t i = 1; i < points.size(); ++i) {
        points[i - 1].next = &points[i];
    }
    return points.empty() ? nullptr : points.data();
}

}  // namespace

Adjustments adjustmentsFrom(const QZFilterAdjustment& block) {
    return {
        .bright = truncated<int32_t>(block.bright),
        .saturation = truncated<int32_t>(block.saturation),
        .contrast = truncated<int32_t>(block.contrast),
        .vignette = truncated<int32_t>(block.vignette),
        .exposure = truncated<int32_t>(block.exposure),
        .sharpness = truncated<int32_t>(block.sharpness),
        .whiteBalance = truncated<int32_t>(block.whiteBalance),
        .fade = truncated<int32_t>(block.fade),
        .lightSensation = truncated<int32_t>(block.lightSensation),
        .highlight = truncated<int32_t>(block.highlight),
        .graininess = truncated<int32_t>(block.graininess),
        .shadow = truncated<int32_t>(block.shadow),
        .tint = truncated<int32_t>(block.tint),
    };
}

void ToneCurves::copy(const QZRgbCurve* curves) {
    // Drops the old heads before their points are overwritten; a null `curves` then leaves no
    // curves.
    heads_.refer(nullptr);
    if (curves) {
        const QZRgbCurve heads{copyPoints(curves->red, points_[0]), copyPoints(curves->luma, points_[1]),
                               copyPoints(curves->green, points_[2]), copyPoints(curves->blue, points_[3])};
        heads_.copy(&heads);
    }
}

}  // namespace tervyn
