// A generated dab. With an effect it writes two coverages into red and green, which the effect pass colours.
uniform int type;  // 0 circle, 1 rectangle
uniform float randomness;
uniform float density;
uniform float maxSide;
uniform float strokeSize;
uniform float outlineSize;
uniform float footprint;  // 1 for the whole area that the dab touches, as the opacity limit needs it

// Pixels across the dab along its own axes, however it is turned.
vec2 dabPixels() {
    vec2 across = vec2(dFdx(v_texCoord.x), dFdy(v_texCoord.x));
    vec2 down = vec2(dFdx(v_texCoord.y), dFdy(v_texCoord.y));
    return 1.0 / max(vec2(length(across), length(down)), 1e-6);
}

// Pixels from this pixel's centre in to the edge, which lies at 1 of the offset from the dab's centre.
float insideEdge(vec2 offset, vec2 pixels) {
    if (type == 1) return 0.5 * min(pixels.x * (1.0 - offset.x), pixels.y * (1.0 - offset.y));
    return 0.5 * min(pixels.x, pixels.y) * (1.0 - length(offset));
}

// The share of this pixel that the dab covers: a pixel's worth of ramp across the edge, and no more than the dab's
// width where it is thinner than a pixel, so that a thin stroke keeps its ink wherever it falls between pixel centres.
float pixelCoverage(vec2 offset, vec2 pixels) {
    float covered = clamp(min(min(pixels.x, pixels.y), 0.5 + insideEdge(offset, pixels)), 0.0, 1.0);
    return footprint > 0.5 ? step(0.0001, covered) : covered;
}

// `reach` is 0 at the dab's centre and 1 on its edge; `offset` is from the centre, 1 on the edge both ways.
vec4 dab(float reach, vec2 offset) {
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
    float softStart = min(2.0 * hardness - 1.0, 0.9999);
    // An edge softened over less than a pixel is hard, and even on both sides of a straight line only as shares.
    vec2 pixels = dabPixels();
    if ((1.0 - softStart) * 0.5 * min(pixels.x, pixels.y) < 1.0) return paint() * pixelCoverage(offset, pixels);
    return paint() * (1.0 - smoothstep(softStart, 1.0, reach));
#endif
}

void main() {
    vec2 offset = 2.0 * abs(v_texCoord - 0.5);
    float square = max(offset.x, offset.y);
    float reach = type == 1 ? square * square : length(offset);

    float noise = fract(sin(mod(dot(v_texCoord, vec2(12.9898, 78.233)), 3.14)) * 43758.5453);
    float alpha = density < noise ? 0.0 : mix(1.0, noise, randomness);
    gl_FragColor = grained(dab(reach, offset) * alpha);
}
