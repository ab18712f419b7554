// Goes in front of every dab shader.
#extension GL_OES_standard_derivatives : enable
precision highp float;

uniform sampler2D u_texture;
uniform float fade;
varying vec2 v_position;       // clip space
varying vec4 v_fragmentColor;  // straight alpha
varying vec2 v_texCoord;

vec4 paint() {
    return vec4(v_fragmentColor.rgb * v_fragmentColor.a, v_fragmentColor.a);
}

float grayOf(vec3 color) {
    return dot(color, vec3(0.34375, 0.5, 0.15625));
}

#ifdef GRAIN_TEXTURE
uniform sampler2D u_grainTexture;
uniform float u_grainScale;
uniform float u_grainAngle;
uniform vec2 u_grainRatio;
uniform vec2 u_grainStart;
uniform int u_grainMode;
uniform int u_grainRevert;

// The grain lies on the canvas, not on the dab, so overlapping dabs keep its pattern.
vec4 grained(vec4 color) {
    vec2 uv = (v_position - u_grainStart) * u_grainRatio / max(0.01, u_grainScale);
    if (u_grainAngle > 0.0) {
        float s = sin(u_grainAngle);
        float c = cos(u_grainAngle);
        uv = mat2(c, s, -s, c) * (uv - 0.5) + 0.5;
    }
    vec3 texel = texture2D(u_grainTexture, uv).rgb;
    float grain = grayOf(u_grainRevert == 1 ? 1.0 - texel : texel);
    return u_grainMode == 1 ? max(color - grain, 0.0) : color * grain;
}
#else
#define grained(color) (color)
#endif

#ifdef DIST_MASK_TEXTURE
uniform sampler2D u_distTexture;

vec4 distanceMask() {
    return 0.25 + 0.75 * smoothstep(0.0, max(1.0 - fade, 0.0001), texture2D(u_distTexture, v_texCoord));
}
#else
#define distanceMask() vec4(1.0)
#endif
