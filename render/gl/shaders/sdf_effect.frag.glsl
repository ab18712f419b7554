// Follows sdf_common.frag.glsl. The text is the innermost layer and each outline wraps the layer before it.

float linearStep(float from, float to, float x) {
    return clamp((x - from) / (to - from), 0.0, 1.0);
}

// How far the fragment lies along a layer's colour axis: 0 to 1 over the glyph without its padding.
float axisPosition(vec4 angle) {
    vec2 inked = (v_glyphCoord - 0.14) / 0.71;
    return dot(inked - 0.5, angle.xy) / angle.z + 0.5;
}

// Fades through `middle` to `last`, which lie at stops.y and stops.z; the fade begins at stops.x.
vec4 fade(vec4 color, vec4 middle, vec4 last, vec3 stops, float g) {
    if (stops.x < stops.y) color = mix(color, middle, linearStep(stops.x, stops.y, g));
    if (stops.y < stops.z) color = mix(color, last, linearStep(stops.y, stops.z, g));
    return color;
}

vec4 split(vec4 color, vec4 next, float at, float g, float s) {
    return mix(color, next, linearStep(at - 0.4 * s, at + 0.4 * s, g));
}

float coverageAt(float width, float d, float s) {
    float edge = 1.0 - (width + scale);
    return linearStep(clamp(edge - s, 0.0, 1.0), edge + s, d);
}

#ifdef TEXTURE_LEVEL
#define OVERLAID(layer, color) (TEXTURE_LEVEL > layer ? withOverlay(color) : color)
#else
#define OVERLAID(layer, color) color
#endif

uniform vec4 textColor1, textColor1to2, textColor2, textColor2to3, textColor3;
uniform vec4 angleVec, colorFactor;
uniform vec4 ctlFactor;

vec4 textLayer(float s) {
    vec4 c = textColor1;
#ifdef COLOR2
    float g = axisPosition(angleVec);
#ifdef GRADIENT
    c = fade(c, textColor1to2, textColor2, vec3(colorFactor.x, ctlFactor.x, colorFactor.y), g);
#ifdef COLOR3
    c = fade(c, textColor2to3, textColor3, vec3(colorFactor.y, ctlFactor.y, colorFactor.z), g);
#endif
#else
    c = split(c, textColor2, ctlFactor.x, g, s);
#ifdef COLOR3
    c = split(c, textColor3, ctlFactor.y, g, s);
#endif
#endif
#endif
    return OVERLAID(0, c);
}

uniform vec4 outline1Color1, outline1Color1to2, outline1Color2, outline1Color2to3, outline1Color3;
uniform vec4 outline1AngleVec, outline1ColorFactor;
uniform vec4 outline1CtlFactor;
uniform float outline1Width;

vec4 outline1Layer(float s) {
    vec4 c = outline1Color1;
#ifdef OUTLINE1COLOR2
    float g = axisPosition(outline1AngleVec);
#ifdef OUTLINE1GRADIENT
    c = fade(c, outline1Color1to2, outline1Color2, vec3(outline1ColorFactor.x, outline1CtlFactor.x, outline1ColorFactor.y), g);
#ifdef OUTLINE1COLOR3
    c = fade(c, outline1Color2to3, outline1Color3, vec3(outline1ColorFactor.y, outline1CtlFactor.y, outline1ColorFactor.z), g);
#endif
#else
    c = split(c, outline1Color2, outline1CtlFactor.x, g, s);
#ifdef OUTLINE1COLOR3
    c = split(c, outline1Color3, outline1CtlFactor.y, g, s);
#endif
#endif
#endif
    return OVERLAID(1, c);
}

uniform vec4 outline2Color1, outline2Color1to2, outline2Color2, outline2Color2to3, outline2Color3;
uniform vec4 outline2AngleVec, outline2ColorFactor;
uniform vec4 outline2CtlFactor;
uniform float outline2Width;

vec4 outline2Layer(float s) {
    vec4 c = outline2Color1;
#ifdef OUTLINE2COLOR2
    float g = axisPosition(outline2AngleVec);
#ifdef OUTLINE2GRADIENT
    c = fade(c, outline2Color1to2, outline2Color2, vec3(outline2ColorFactor.x, outline2CtlFactor.x, outline2ColorFactor.y), g);
#ifdef OUTLINE2COLOR3
    c = fade(c, outline2Color2to3, outline2Color3, vec3(outline2ColorFactor.y, outline2CtlFactor.y, outline2ColorFactor.z), g);
#endif
#else
    c = split(c, outline2Color2, outline2CtlFactor.x, g, s);
#ifdef OUTLINE2COLOR3
    c = split(c, outline2Color3, outline2CtlFactor.y, g, s);
#endif
#endif
#endif
    return OVERLAID(2, c);
}

uniform vec4 outline3Color1, outline3Color1to2, outline3Color2, outline3Color2to3, outline3Color3;
uniform vec4 outline3AngleVec, outline3ColorFactor;
uniform vec4 outline3CtlFactor;
uniform float outline3Width;

vec4 outline3Layer(float s) {
    vec4 c = outline3Color1;
#ifdef OUTLINE3COLOR2
    float g = axisPosition(outline3AngleVec);
#ifdef OUTLINE3GRADIENT
    c = fade(c, outline3Color1to2, outline3Color2, vec3(outline3ColorFactor.x, outline3CtlFactor.x, outline3ColorFactor.y), g);
#ifdef OUTLINE3COLOR3
    c = fade(c, outline3Color2to3, outline3Color3, vec3(outline3ColorFactor.y, outline3CtlFactor.y, outline3ColorFactor.z), g);
#endif
#else
    c = split(c, outline3Color2, outline3CtlFactor.x, g, s);
#ifdef OUTLINE3COLOR3
    c = split(c, outline3Color3, outline3CtlFactor.y, g, s);
#endif
#endif
#endif
    return OVERLAID(3, c);
}

void main() {
    float d = glyphDistance();
    float s = smoothingAt(d) + shadowSmooth;
    vec4 color = textLayer(s);
    float coverage = coverageAt(0.0, d, s);
#ifdef OUTLINE1
    color = mix(outline1Layer(s), color, coverage);
    coverage = coverageAt(outline1Width, d, s);
#ifdef OUTLINE2
    color = mix(outline2Layer(s), color, coverage);
    coverage = coverageAt(outline2Width, d, s);
#ifdef OUTLINE3
    color = mix(outline3Layer(s), color, coverage);
    coverage = coverageAt(outline3Width, d, s);
#endif
#endif
#endif
    color *= v_color;
    gl_FragColor = vec4(color.rgb, coverage * color.a * karaokeFactor());
}
