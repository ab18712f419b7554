// A generated dab. With an effect it writes two coverages into red and green, which the effect pass colours.
uniform int type;  // 0 circle, 1 rectangle
uniform float randomness;
uniform float density;
uniform float maxSide;
uniform float strokeSize;
uniform float outlineSize;

// `reach` is 0 at the dab's centre and 1 on its edge.
vec4 dab(float reach) {
    float hardness = clamp(fade, 0.0, 1.0);
#if defined(GLOW_EFFECT)
    float outer = 1.0 - smoothstep(-1.0, 1.2, reach);
    float inner = 1.0 - smoothstep(0.0, 0.3 + 0.9 * hardness, reach);
    return vec4(outer * 0.299, inner, 0.0, 0.0);
#elif defined(OUTLINE_EFFECT)
    float body = 1.0 - 0.003 * outlineSize * maxSide / strokeSize;
    float edge = 3.0 / strokeSize;
    return vec4(1.0 - smoothstep(body - edge, body, reach), 1.0 - smoothstep(1.0 - edge, 1.0, reach), 0.0, 0.0);
#else
    // smoothstep is undefined between equal edges.
    return paint() * (1.0 - smoothstep(min(2.0 * hardness - 1.0, 0.9999), 1.0, reach));
#endif
}

void main() {
    vec2 offset = 2.0 * abs(v_texCoord - 0.5);
    float square = max(offset.x, offset.y);
    float reach = type == 1 ? square * square : length(offset);

    float noise = fract(sin(mod(dot(v_texCoord, vec2(12.9898, 78.233)), 3.14)) * 43758.5453);
    float alpha = density < noise ? 0.0 : mix(1.0, noise, randomness);
    gl_FragColor = grained(dab(reach) * alpha);
}
