/*
 * Draws pictures with one general shader, cut down by macros into variants. useGeneralProgram
 * turns a GeneralDraw into a macro list, finds or creates the cached program for that list and the
 * colour chain, puts it in use and then feeds it uniforms and textures. Macros and uniforms come
 * from the same draw, so a changed switch in variantMacros may need a matching change in feed.
 * QZLoadGeneralShaderProgram builds the program without macros and checks its uniforms.
 */
#include "effects/general_program.h"

#include "effects/embedded.h"
#include "effects/programs/program_cache.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr int32_t kLastBlendTypeWithSource = 3;
constexpr int32_t kLastBlendType = 5;
constexpr int32_t kBothFlips = 3;

constexpr YuvConversion kAnalogueYuv{{1.13983f, 0.39465f, 0.58060f, 2.03211f}, 0, 1};
constexpr YuvConversion kVideo601{{1.596f, 0.391f, 0.813f, 2.018f}, 0.0627f, 1.164f};
constexpr YuvConversion kVideo709{{1.793f, 0.213f, 0.533f, 2.112f}, 0.0627f, 1.164f};
constexpr YuvConversion kFull601{{1.402f, 0.344f, 0.714f, 1.772f}, 0, 1};
constexpr YuvConversion kFull709{{1.575f, 0.187f, 0.468f, 1.856f}, 0, 1};

struct SourceUniforms {
    std::string_view rgba, luma, chroma, chromaWeights, lumaRange;
};

constexpr SourceUniforms kMainSource{"textureRGBA", "textureY", "textureUV", "chromaWeights", "lumaRange"};
constexpr SourceUniforms kBlendSource{"textureBlendRGBA", "textureBlendY", "textureBlendUV", "blendChromaWeights",
                                      "blendLumaRange"};

const ColorChain kNoColors;

const ColorChain& colorsOf(const GeneralDraw& draw) {
    return draw.colors ? *draw.colors : kNoColors;
}

int32_t pixelFormatOf(const GeneralSource& source) {
    return static_cast<int32_t>(source.chroma != 0 ? ElementKind::Nv12 : ElementKind::Bgra);
}

// Values that mean nothing all share the variant of 0.
int32_t switchValue(int32_t value, int32_t last) {
    // With a last value of 3, the values 1 to 3 stay as they are, while 4 and -1 become 0.
    return value >= 0 && value <= last ? value : 0;
}

bool readsBlendSource(const GeneralDraw& draw) {
    // Types 4 and 5 still reach the shader as a macro but take no second picture, so feed binds
    // none for them.
    return switchValue(draw.blendType, kLastBlendTypeWithSource) > 0;
}

bool isPlainCopy(const GeneralDraw& draw) {
    // The flip is not tested here, so a flipped copy counts as plain too, and its flip macro still
    // goes along.
    return draw.source.chroma == 0 && draw.source.premultiplied && colorsOf(draw).empty() && !draw.dark &&
           draw.grayUse == GrayUse::None && draw.lookupTexture == 0 && !draw.tone && draw.blendType == 0;
}

std::vector<ShaderMacro> variantMacros(const GeneralDraw& draw) {
    // Draws that differ in one of these values get separate programs. Strengths such as alpha and
    // progress stay uniforms, so they can change from frame to frame without a compile.
    std::vector<ShaderMacro> macros{
        {"VARIANT", 1},
        {"pixFormat", pixelFormatOf(draw.source)},
        {"premultiplied", draw.source.premultiplied},
        {"flip", switchValue(draw.flip, kBothFlips)},
        {"dark", draw.dark},
        {"useGray", static_cast<int32_t>(draw.grayUse)},
        {"lookup", draw.lookupTexture != 0},
        {"blendType", switchValue(draw.blendType, kLastBlendType)},
        {"blendPixFormat", pixelFormatOf(draw.blendSource)},
    };
    // A draw without a tone adds this macro, and feed then skips the seven tone uniforms.
    if (!draw.tone) macros.push_back({"NEUTRAL_TONE", 1});
    if (isPlainCopy(draw)) macros.push_back({"PLAIN_COPY", 1});
    return macros;
}

FilterProgram& findOrCreate(OpenglCtx& ctx, std::vector<ShaderMacro> macros, const ColorChain& colors) {
    auto& cache = ctx.state<FilterProgramCache>();
    // The signature has to be part of the match, because chains can put different code ahead of
    // the same general text.
    const std::string signature = colors.signature();
    FilterProgram* known = cache.find(VFT_ID_GENERAL, [&](const FilterProgram& program) {
        return program.variant == signature && program.macros == macros;
    });
    if (known) return *known;

    auto program = std::make_unique<FilterProgram>(VFT_ID_GENERAL);
    program->variant = signature;
    program->macros = std::move(macros);
    program->fragment.text = colors.source().append(embedded::kGeneralFrag);
    // Both stages get a prelude, since GL does not link a vertex and a fragment shader of
    // different GLSL ES versions.
    if (colors.needsGlsl3()) {
        program->vertex.text.insert(0, embedded::kEs3PreludeVert);
        program->fragment.text.insert(0, embedded::kEs3PreludeFrag);
    }
    // The program is only stored here; compiling waits until it is first built or put in use.
    return cache.add(std::move(program));
}

// Returns the next free texture unit.
int feedSource(FilterProgram& program, const SourceUniforms& names, const GeneralSource& source, bool analogue,
               int unit) {
    // A zero chroma texture marks a single RGBA picture, which takes one unit. Luma and chroma
    // take two, so a start at unit 2 fills 2 and 3 and returns 4.
    if (source.chroma == 0) {
        program.setTexture(names.rgba, unit, source.texture);
        return unit + 1;
    }
    // The analogue weights override the source's own matrix and range.
    const YuvConversion& conversion = analogue ? kAnalogueYuv : yuvConversionOf(source);
    program.setVectors(names.chromaWeights, 4, conversion.chromaWeights);
    program.set(names.lumaRange, conversion.black, conversion.gain);
    program.setTexture(names.luma, unit, source.texture);
    program.setTexture(names.chroma, unit + 1, source.chroma);
    return unit + 2;
}

void feedTone(FilterProgram& program, const GeneralTone& tone) {
    program.set("vignette", tone.vignette);
    program.set("sharpness", tone.sharpness);
    program.set("whiteBalance", tone.whiteBalance);
    program.set("exposure", tone.exposure);
    program.set("bright", tone.bright);
    program.set("contrast", tone.contrast);
    program.set("saturation", tone.saturation);
}

void feed(FilterProgram& program, const GeneralDraw& draw) {
    program.setMatrix("matViewProjection", draw.matrix);
    program.set("rgbAlpha", draw.alpha);
    // The max keeps an empty size from dividing by zero; a width of 200 gives 0.005.
    program.set("texelWidthOffset", 1.0f / static_cast<float>(std::max(draw.source.size.width, 1)));
    program.set("texelHeightOffset", 1.0f / static_cast<float>(std::max(draw.source.size.height, 1)));
    if (draw.tone) feedTone(program, *draw.tone);

    // The dark switch makes only the main picture use the analogue weights, while a lookup does so
    // for both pictures.
    const bool lookup = draw.lookupTexture != 0;
    // Each step takes the unit that the one before left free. Counted from the start unit, an NV12
    // picture holds 0 and 1, an RGBA blend picture 2, the gray texture 3 and the lookup 4, so the
    // colour chain starts at 5.
    int unit = feedSource(program, kMainSource, draw.source, lookup || draw.dark, kSourceTextureUnit);
    if (readsBlendSource(draw)) unit = feedSource(program, kBlendSource, draw.blendSource, lookup, unit);
    if (draw.grayUse != GrayUse::None) {
        program.setTexture("textOverLay", unit++, draw.grayTexture);
        program.set("progress", draw.progress);
    }
    if (lookup) {
        program.setTexture("texRGBALookup", unit++, draw.lookupTexture);
        program.set("lookupIntensity", draw.lookupIntensity);
    }
    colorsOf(draw).feed(program, unit);
}

int32_t QZGetGeneralProgramUniforms(FilterProgram& program) {
    struct Required {
        std::string_view name;
        int32_t site;
    };
    static constexpr Required kRequired[] = {{"matViewProjection", 1668},
                                             {"pixFormat", 1672},
                                             {"textureY", 1678},
                                             {"textureUV", 1678},
                                             {"textureRGBA", 1683},
                                             {"blendType", 1688},
                                             {"blendPixFormat", 1692},
                                             {"textureBlendY", 1697},
                                             {"textureBlendUV", 1697},
                                             {"textureBlendRGBA", 1701},
                                             {"rgbAlpha", 1705},
                                             {"dark", 1712},
                                             {"bright", 1716},
                                             {"contrast", 1720},
                                             {"saturation", 1724},
                                             {"textOverLay", 1733},
                                             {"progress", 1737},
                                             {"useGray", 1741},
                                             {"texRGBALookup", 1745},
                                             {"lookup", 1749},
                                             {"flip", 1758}};
    // The first missing name decides the code. The list asks for dark, flip and others as
    // uniforms, which variants receive as macros, so the check is meant for the program without
    // macros.
    for (const Required& uniform : kRequired) {
        if (!program.has(uniform.name)) return errorCodeAt(uniform.site, ErrorKind::ShaderInput);
    }
    return kOk;
}

}  // namespace

const YuvConversion& yuvConversionOf(const GeneralSource& source) {
    const bool full = source.range == ColorRange::Full;
    // A matrix other than Bt709 takes the 601 weights, and a range other than Full counts as video
    // range.
    if (source.matrix == ColorMatrix::Bt709) return full ? kFull709 : kVideo709;
    return full ? kFull601 : kVideo601;
}

int32_t QZLoadGeneralShaderProgram(OpenglCtx& ctx) {
    FilterProgram& full = findOrCreate(ctx, {}, kNoColors);
    // The program is built but not put in use, so the current GL program stays as it was.
    if (QZBuildFilterProgram(full) < 0) return errorCodeAt(2982, ErrorKind::ShaderInput);
    return QZGetGeneralProgramUniforms(full);
}

int32_t useGeneralProgram(OpenglCtx& ctx, const GeneralDraw& draw) {
    const ProgramInUse program = putInUse(findOrCreate(ctx, variantMacros(draw), colorsOf(draw)));
    if (program) feed(*program, draw);
    return program.code;
}

int32_t QZDrawTexture(OpenglCtx& ctx, GLuint texture, int width, int height, bool upsideDown, float alpha) {
    const int32_t code = useGeneralProgram(ctx, {.source = {texture, {width, height}}, .alpha = alpha});
    // Turning the picture over through the coordinates, not the flip field, lets both directions
    // share one program.
    if (code == kOk) ctx.quad.draw(kFullQuadPositions, upsideDown ? kFlippedQuadCoordinates : kFullQuadCoordinates);
    return code;
}

}  // namespace tervyn
