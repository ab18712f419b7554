uniform vec2 brightnessCurve;  // exponent, offset

vec3 applyBrightness(vec3 color, vec2 uv) {
    return 1.0 - pow(max(1.0 - color + brightnessCurve.y, 0.000001), vec3(brightnessCurve.x));
}
