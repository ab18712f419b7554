// Each band holds its hue, saturation and lightness change, -100 to 100.
uniform vec3 Hue_Red, Hue_Orange, Hue_Yellow, Hue_Green, Hue_Cyan, Hue_Blue, Hue_Purple, Hue_Magenta;

// Hue in degrees, saturation, lightness.
vec3 rgbToHsl(vec3 color) {
    float high = maxOf(color), low = minOf(color);
    float chroma = max(high - low, 0.000001);
    float sector = high == color.r   ? (color.g - color.b) / chroma
                   : high == color.g ? (color.b - color.r) / chroma + 2.0
                                     : (color.r - color.g) / chroma + 4.0;
    return vec3(mod(sector * 60.0, 360.0), (high - low) / max(1.0 - abs(high + low - 1.0), 0.000001),
                0.5 * (high + low));
}

vec3 hslToRgb(vec3 hsl) {
    vec3 pure = clamp(abs(mod(hsl.x / 60.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return hsl.z + hsl.y * (pure - 0.5) * (1.0 - abs(2.0 * hsl.z - 1.0));
}

// 1 between window.y and window.z, ramping to 0 at window.x and window.w; the window may wrap past 360.
float bandWeight(float hue, vec4 window) {
    float at = mod(hue - window.x, 360.0);
    vec3 stops = mod(window.yzw - window.x, 360.0);
    return clamp(min(at / stops.x, (stops.z - at) / (stops.z - stops.y)), 0.0, 1.0);
}

vec3 bandChanges(float hue) {
    return Hue_Red * vec3(0.25, 1.0, 1.0 / 2.7) * bandWeight(hue, vec4(315.0, 330.0, 5.0, 20.0)) +
           Hue_Orange * vec3(0.15, 1.0, 1.0 / 2.7) * bandWeight(hue, vec4(350.0, 20.0, 40.0, 60.0)) +
           Hue_Yellow * vec3(0.3, 1.0, 1.0 / 2.7) * bandWeight(hue, vec4(25.0, 50.0, 70.0, 90.0)) +
           Hue_Green * vec3(0.3, 1.1, 1.0 / 2.7) * bandWeight(hue, vec4(50.0, 70.0, 160.0, 190.0)) +
           Hue_Cyan * vec3(0.4, 1.0, 1.0 / 2.2) * bandWeight(hue, vec4(135.0, 165.0, 195.0, 225.0)) +
           Hue_Blue * vec3(0.4, 0.0, 0.0) * bandWeight(hue, vec4(145.0, 180.0, 235.0, 275.0)) +
           Hue_Blue * vec3(0.0, 1.2, 1.0 / 2.0) * bandWeight(hue, vec4(145.0, 180.0, 235.0, 270.0)) +
           Hue_Purple * vec3(0.4, 1.0, 1.0 / 2.7) * bandWeight(hue, vec4(235.0, 255.0, 315.0, 335.0)) +
           Hue_Magenta * vec3(0.4, 1.0, 1.0 / 2.7) * bandWeight(hue, vec4(255.0, 285.0, 335.0, 5.0));
}

vec3 applyHsl(vec3 color, vec2 uv) {
    vec3 hsl = rgbToHsl(color);
    vec3 change = bandChanges(hsl.x);
    hsl.x = mod(hsl.x + change.x, 360.0);

    float ds = clamp(change.y / 100.0, -1.0, 1.0);
    if (ds > 0.0) ds *= 0.5;
    hsl.y *= 1.0 + ds;

    float dl = clamp(change.z / 100.0, -1.0, 1.0);
    float reach = hsl.z >= 0.5 ? hsl.y : 2.0 * hsl.y * hsl.z;
    hsl.z += reach * dl * (dl <= 0.0 ? 1.0 - hsl.z : (1.15 - hsl.z) * (1.0 - ds));
    return hslToRgb(vec3(hsl.x, clamp(hsl.yz, 0.0, 1.0)));
}
