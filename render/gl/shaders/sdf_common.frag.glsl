// The opening of both distance-field fragment shaders. Larger distances lie inside the glyph.
#extension GL_OES_standard_derivatives : enable
precision highp float;

uniform sampler2D u_texture;
uniform float scale;
uniform float shadowSmooth;
uniform float distanceSlope;  // change of distance for each unit of texture coordinate; 0 when unknown
uniform int kokEnabled;
uniform float kokPadFactor;

varying vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_glyphCoord;
varying vec2 v_karaoke;

float glyphDistance() {
    float red = texture2D(u_texture, v_texCoord).r;
    return red + red / 256.0;
}

// Half the width of the soft edge. Never zero, since the steps divide by it.
// The measured change of distance vanishes along the middle of a thin stroke and between the 8-bit steps of a magnified
// one, which would drop the first and roughen the second, so the field's known slope gives it a floor.
float smoothingAt(float d) {
    const float kHighestFloor = 0.25;
    vec2 along = dFdx(v_texCoord);
    vec2 across = dFdy(v_texCoord);
    float expected = distanceSlope * sqrt(min(dot(along, along), dot(across, across)));
    return max(0.6 * max(fwidth(d), min(expected, kHighestFloor)), 1e-6);
}

// 1 where the karaoke progress has passed, 0 where it has not.
float karaokeFactor() {
    if (kokEnabled != 1) return 1.0;
    const float kFade = 0.05;
    float p = v_karaoke.x;
    p = p >= 1.0 ? 1.0 + kFade : p <= 0.0 ? 0.0 : kokPadFactor + p * (1.0 - 2.0 * kokPadFactor);
    return 1.0 - smoothstep(p - kFade, p, v_karaoke.y);
}

#ifdef TEXTURE_LEVEL
uniform sampler2D u_diffTex;
uniform float diffTexAlpha;
varying vec2 v_overlayCoord;

vec4 withOverlay(vec4 color) {
    vec4 overlay = texture2D(u_diffTex, v_overlayCoord) * diffTexAlpha;
    return color * (1.0 - overlay.a) + overlay;
}
#endif
