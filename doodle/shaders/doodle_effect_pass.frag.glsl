// Colours the two coverages that the dabs of a glowing or outlined stroke have summed up.
precision highp float;

uniform sampler2D maskTexture;
uniform vec3 color;
uniform vec3 centerColor;
uniform vec3 outlineColor;
uniform float alpha;
varying vec2 v_TexturePosition;

void main() {
    vec4 mask = texture2D(maskTexture, v_TexturePosition);
#if defined(GLOW_EFFECT)
    float opacity = clamp(mask.x + mask.y, 0.0, 1.0) * alpha;
    gl_FragColor = vec4(centerColor * mask.y + color * 0.86, 1.0) * opacity;
#elif defined(OUTLINE_EFFECT)
    vec4 sum = vec4(color, alpha) * mask.x + vec4(outlineColor, alpha) * min(mask.y, 1.0 - mask.x);
    gl_FragColor = vec4(sum.rgb / min(mask.x + mask.y + 0.0005, 1.0) * sum.a, sum.a);
#else
    gl_FragColor = mask;
#endif
}
