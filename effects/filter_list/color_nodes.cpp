/*
 * Writes the nodes for a media's colour settings: adjustments, HSL, tone curves, toning, lookup
 * table and chroma key. A node is appended only when its setting is present or switched on, so a
 * media with neutral settings gets none of them. The nodes stand in the list in the order of the
 * calls.
 */
#include <utility>

#include "effects/color/lut_table.h"
#include "effects/filter_data.h"
#include "effects/filter_list/node_groups.h"

namespace tervyn {
namespace {

// The order of this table is the order of the nodes. A new adjustment needs only a row here, since
// addAdjustments reads the field through the member pointer.
constexpr std::pair<VideoFilterType, int32_t Adjustments::*> kAdjustments[] = {
    {VFT_ID_BRIGHT, &Adjustments::bright},
    {VFT_ID_CONTRAST, &Adjustments::contrast},
    {VFT_ID_SATURATION, &Adjustments::saturation},
    {VFT_ID_VIGNETTE, &Adjustments::vignette},
    {VFT_ID_EXPOSURE, &Adjustments::exposure},
    {VFT_ID_SHARP, &Adjustments::sharpness},
    {VFT_ID_WHITE_BALANCE, &Adjustments::whiteBalance},
    {VFT_ID_TINT, &Adjustments::tint},
    {VFT_ID_SHADOW, &Adjustments::shadow},
    {VFT_ID_GRAININESS, &Adjustments::graininess},
    {VFT_ID_HIGHLIGHT, &Adjustments::highlight},
    {VFT_ID_LIGHT_SENSATION, &Adjustments::lightSensation},
    {VFT_ID_FADE, &Adjustments::fade},
};

CurvePoints pointsOf(const QZCurvePoint* point) {
    CurvePoints curve{};
    // A null list gives a count of 0. Points after the 75th are dropped, and the same limit ends
    // the walk if the links form a loop.
    for (size_t index = 0; point && index < CurvePoints::kCapacity; ++index, point = point->next) {
        curve.coordinates[2 * index] = point->x;
        curve.coordinates[2 * index + 1] = point->y;
        ++curve.count;
    }
    return curve;
}

}  // namespace

void addAdjustments(FilterListWriter& list, const Media& media) {
    for (const auto& [kind, field] : kAdjustments) {
        if (media.adjustments.*field != 0) list.addNumber(kind, media.adjustments.*field);
    }
    if (const QZHsl* hsl = media.hsl.get()) list.add(VFT_ID_HSL, *hsl);
    if (const QZRgbCurve* curves = media.curves.get()) {
        list.add(VFT_ID_RGB_CURVE, CurveData{pointsOf(curves->red), pointsOf(curves->luma), pointsOf(curves->green),
                                             pointsOf(curves->blue)});
    }
    const QZHighLightShadow& toning = media.highLightShadow;
    if (toning.lightMode > 0 || toning.lightStrength > 0 || toning.shadowMode > 0 || toning.shadowStrength > 0) {
        list.add(VFT_ID_HIGHLIGHT_SHADOW, toning);
    }
}

int32_t addLut(FilterListWriter& list, Lut& lut) {
    // Loading comes first because it may fill lut.table, which is then tested. Without a table no
    // node is added, and the caller still gets the code.
    const int32_t code = loadLut(lut);
    if (lut.table) {
        const VideoFilterType kind = lut.table->form == LutForm::Cube ? VFT_ID_LUT_CUBE : VFT_ID_LUT_IMAGE;
        list.add(kind, LutData{SharedRef<LutTable>::to(lut.table), lut.intensity});
    }
    return code;
}

void addChromaKey(FilterListWriter& list, const ChromaKey& key) {
    if (!key.enabled) return;
    const std::array color{key.red, key.green, key.blue};
    // Dividing by 100.0 keeps the fraction: a setting of 45 becomes 0.45. The one colour serves as
    // both keys.
    const std::array ratios{key.settings[0] / 100.0, key.settings[1] / 100.0, key.settings[2] / 100.0};
    list.add(VFT_ID_CHROMA_KEY, ChromaKeyData{color, color, ratios, static_cast<double>(key.mode)});
}

}  // namespace tervyn
