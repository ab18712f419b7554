uniform sampler2D lutY, lutR, lutG, lutB;

// Decodes what curve_image.frag.glsl wrote.
float readCurve(sampler2D curve, float x) {
    vec4 texel = texture2D(curve, vec2(x, 0.5));
    float magnitude = texel.r * 255.0 + texel.g + texel.b / 255.0;
    return texel.a >= 0.5 ? -magnitude : magnitude;
}

// The channel curves set the colour and the luma curve sets how bright it is.
vec3 applyCurves(vec3 color, vec2 uv) {
    const vec3 lumaWeights = vec3(0.2126, 0.7152, 0.0722);
    vec3 curved = vec3(readCurve(lutR, color.r), readCurve(lutG, color.g), readCurve(lutB, color.b));
    return curved + readCurve(lutY, dot(color, lumaWeights)) - dot(curved, lumaWeights);
}
