// The renders of the built-in filters. Each reads a premultiplied texture of width x height, draws with blending off,
// replaces all of its target and leaves that bound. GL thread only.
#pragma once

#include <cstdint>
#include <string>

#include "effects/color_chain.h"
#include "effects/filter_data.h"
#include "render/context/target_pool.h"

namespace tervyn {

// A render into a given target, from the first node of its kind in `list`. 1 when it drew, 0 when there was nothing
// to do (the target is then untouched), or an error code.
using FilterRender = int32_t(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                             const FrameBufferNode& target);

// One colour filter as a pass of its own.
int32_t renderColorFilter(VideoFilterType kind, OpenglCtx& ctx, GLuint input, int width, int height,
                          const FilterNode* list, const FrameBufferNode& target);

template <VideoFilterType kind>
int32_t colorRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                    const FrameBufferNode& target) {
    return renderColorFilter(kind, ctx, input, width, height, list, target);
}

inline constexpr FilterRender* QZBrightnessFilterRender = colorRender<VFT_ID_BRIGHT>;
inline constexpr FilterRender* QZContrastFilterRender = colorRender<VFT_ID_CONTRAST>;
inline constexpr FilterRender* QZSaturationFilterRender = colorRender<VFT_ID_SATURATION>;
inline constexpr FilterRender* QZWhiteBalanceFilterRender = colorRender<VFT_ID_WHITE_BALANCE>;
inline constexpr FilterRender* QZTintFilterRender = colorRender<VFT_ID_TINT>;
inline constexpr FilterRender* QZShadowFilterRender = colorRender<VFT_ID_SHADOW>;
inline constexpr FilterRender* QZGraininessFilterRender = colorRender<VFT_ID_GRAININESS>;
inline constexpr FilterRender* QZHighLightFilterRender = colorRender<VFT_ID_HIGHLIGHT>;
inline constexpr FilterRender* QZLightSensationFilterRender = colorRender<VFT_ID_LIGHT_SENSATION>;
inline constexpr FilterRender* QZFadeFilterRender = colorRender<VFT_ID_FADE>;
inline constexpr FilterRender* QZHSLFilterRender = colorRender<VFT_ID_HSL>;
inline constexpr FilterRender* QZHighLightShadowFilterRender = colorRender<VFT_ID_HIGHLIGHT_SHADOW>;
inline constexpr FilterRender* QZRGBCurveFilterRender = colorRender<VFT_ID_RGB_CURVE>;
inline constexpr FilterRender* QZLut3DFilterRender = colorRender<VFT_ID_LUT_CUBE>;

FilterRender QZSharpFilterRender;
// The chroma key.
FilterRender RenderTwoColorFilterPass;
// Fails while the frame time lies outside the mask's key frames; 0 when its image cannot be decoded.
FilterRender apiOpenGLRenderMediaMask;

// Any number of colour steps in one pass. 0 for an empty chain.
int32_t renderColorChain(OpenglCtx& ctx, GLuint input, int width, int height, const ColorChain& colors,
                         const FrameBufferNode& target);

// Composites `layer` over `picture` by a blend-mode or effect-mode node; `target` must hold neither.
int32_t renderBlend(OpenglCtx& ctx, GLuint picture, GLuint layer, const FilterNode& modeNode,
                    const FrameBufferNode& target);

// These renders take ping-pong targets themselves and return the last one, or null. `code` becomes 1, also when there
// was nothing to draw, or an error code.

// Every mosaic region of `list` that is active at the frame time.
FrameBufferNode* apiOpenGLRenderMosaicList(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                           int32_t& code);
// The same for de-logo regions.
FrameBufferNode* QZDeLogoFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                      int32_t& code);

// Blurs `region`, as far as the grey image `maskPath` (empty for none) allows. When that is all of the picture, the
// result has the blur's working size, 480 pixels on the longer side; otherwise it has the input's size.
FrameBufferNode* QZGaussBlurFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, float strength,
                                         const QZRect& region, const std::string& maskPath, int32_t& code);

// The centre is in fractions of the picture; `radius`, which stays sharp, is a fraction of its shorter side.
FrameBufferNode* QZRadialBlurFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, float strength,
                                          float centerX, float centerY, float radius, int32_t& code);

// The Gaussian or radial blur of `list` at the frame time, from its key frames or its blur node.
FrameBufferNode* renderMediaBlur(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 int32_t& code);

// These draw a whole texture into the bound frame buffer, with the caller's viewport and blending. 1 or a small
// negative number.

enum class MosaicStyle : int32_t { Squares = 0, Triangles = 1, Hexagons = 2 };

int32_t apiOpenGLRenderMosaic(OpenglCtx& ctx, GLuint texture, int width, int height, MosaicStyle style);
int32_t apiOpenGLRenderDirectionalBlur(OpenglCtx& ctx, GLuint texture, int width, int height);
int32_t QZKuwaharaRender(OpenglCtx& ctx, GLuint texture, int width, int height);

}  // namespace tervyn
