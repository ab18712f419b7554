/*
 * Chooses the built-in fragment text for a program's kind and turns chroma-key settings into
 * macros. The two halves meet in the KEYING macro: chromaKeyMacros writes it into the list, and
 * setBuiltinSources reads it back to pick the spill text or the usual one. The same list also
 * tells cached programs apart, so its content and order must depend on the settings alone.
 */
#include "effects/programs/builtin_programs.h"

#include <algorithm>

#include "effects/embedded.h"
#include "effects/filter_data.h"

namespace tervyn {
namespace {

constexpr int32_t kBaseKeying = 0;
constexpr int32_t kEdgeKeying = 1;
constexpr int32_t kChromaKeying = 2;
constexpr int32_t kSpillKeying = 3;

std::string joined(std::string_view helpers, std::string_view text) {
    // The helpers go first because GLSL needs a function declared before the code that calls it.
    return std::string(helpers).append(text);
}

std::string chromaKeyText(const std::vector<ShaderMacro>& macros) {
    // Only the exact pair KEYING 3 picks the spill text; a list without KEYING gets the usual one.
    const bool spill = std::ranges::count(macros, ShaderMacro{"KEYING", kSpillKeying}) > 0;
    return joined(embedded::kColorCommon, spill ? embedded::kChromaKeySpillFrag : embedded::kChromaKeyFrag);
}

// Empty for a kind without one.
std::string fragmentText(const FilterProgram& program) {
    using namespace embedded;
    switch (program.kind) {
        case VFT_ID_BACKGROUND_BLUR: return joined(kInsideQuad, kQuadBlurFrag);
        case VFT_ID_MOSAIC: return joined(kInsideQuad, kQuadMosaicFrag);
        case VFT_ID_DELOGO: return std::string(kDelogoFrag);
        case VFT_ID_BLEND_MODE: return std::string(kBlendModesFrag);
        case VFT_ID_CHROMA_KEY: return chromaKeyText(program.macros);
        case VFT_ID_BLUR: return std::string(kRadialBlurFrag);
        case VFT_ID_EFFECT_MODE: return std::string(kEffectModesFrag);
        case VFT_ID_DOODLE_PATTERN: return std::string(kMosaicStylesFrag);
        case VFT_ID_DIRECTIONAL_BLUR: return std::string(kDirectionalBlurFrag);
        case VFT_ID_KUWAHARA: return std::string(kKuwaharaFrag);
        case VFT_ID_MASKED_BLUR: return joined(kInsideQuad, kMaskedBlurFrag);
        case VFT_ID_CURVE_IMAGE: return std::string(kCurveImageFrag);
        case VFT_ID_NINE_SLICE: return std::string(kNineSliceFrag);
        case VFT_ID_SHARP: return std::string(kSharpenFrag);
        case VFT_ID_SKIN_BEAUTY: return joined(kColorCommon, kSkinBeautyFrag);
        case VFT_ID_DLIB_DY: return std::string(kFaceReshapeFrag);
        case VFT_ID_DLIB_FACE: return std::string(kFaceShapeFrag);
        case VFT_ID_FLOW_EFFECT: return std::string(kFlowFrag);
        default: return {};
    }
}

}  // namespace

bool setBuiltinSources(FilterProgram& program) {
    // Kind and macros must be set before this point, since both decide the text.
    program.fragment.text = fragmentText(program);
    return !program.fragment.text.empty();
}

bool keysByEdges(const ChromaKeyData& settings) {
    return settings.mode != kBaseKeying && settings.mode != kChromaKeying && settings.mode != kSpillKeying;
}

std::vector<ShaderMacro> chromaKeyMacros(const ChromaKeyData& settings) {
    // Mode 1 and an unknown mode such as 7 both give KEYING 1 and so share a program, while mode 2
    // gives KEYING 2.
    const int32_t keying = keysByEdges(settings) ? kEdgeKeying : static_cast<int32_t>(settings.mode);
    std::vector<ShaderMacro> macros{{"KEYING", keying}, {"hasBackGroundImageTexture", 0}};
    // When the keys differ, the macro is left out rather than set to 0.
    if (settings.firstKey == settings.secondKey) macros.push_back({"ONE_KEY", 1});
    return macros;
}

}  // namespace tervyn
