uniform float contrastScale;  // above 1, at most 2

vec3 applyRaiseContrast(vec3 color, vec2 uv) {
    const float centre = 0.501;
    vec3 stretched = clamp(centre + (color - centre) * contrastScale, 0.0, 1.0);
    // Takes back some of the saturation that stretching adds. Scaling the HSL saturation at a fixed hue and lightness
    // scales each channel's distance from the lightness.
    float lightness = 0.5 * (maxOf(stretched) + minOf(stretched));
    return lightness + (stretched - lightness) * (1.0 - (contrastScale - 1.0) * vec3(0.24, 0.14, 0.17));
}
