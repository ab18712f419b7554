// Follows sdf_common.frag.glsl.
uniform vec4 textColor;
uniform vec4 outlineColor;
uniform vec4 shadowColor;
uniform float outlineWidth;

float outlineCoverage(float d, float s) {
    float edge = scale - outlineWidth * scale;
    return smoothstep(clamp(edge - s, 0.0, 1.0), edge + s, d);
}

void main() {
    float d = glyphDistance();
    float s = smoothingAt(d);
#ifdef SHADOW_ENABLED
    vec4 color = shadowColor * v_color;
    float coverage = outlineCoverage(d, s + shadowSmooth);
#else
    vec4 color = textColor * v_color;
#ifdef TEXTURE_LEVEL
    color = withOverlay(color);
#endif
    float coverage = smoothstep(scale - s, scale + s, d);
#ifdef OUTLINE_ENABLED
    color = mix(outlineColor * v_color, color, coverage);
    coverage = outlineCoverage(d, s);
#endif
#endif
    gl_FragColor = vec4(color.rgb, coverage * color.a * karaokeFactor());
}
