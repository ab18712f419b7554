// The tip shades the paint colour: mid grey leaves it, darker and lighter pixels run to black and white.
uniform vec2 u_adjA;    // slopes below and above the mid point
uniform vec2 u_adjB;    // their offsets, in levels from 0 to 255
uniform vec2 u_adjMid;  // the mid point and the level that it maps to
uniform int u_adjEnabled;

float adjusted(float gray) {
    float level = 255.0 * gray;
    return (level >= u_adjMid.x ? min(255.0, u_adjA.y * level + u_adjB.y) : max(0.0, u_adjA.x * level + u_adjB.x)) / 255.0;
}

float lowest(vec3 color) {
    return min(color.r, min(color.g, color.b));
}

float highest(vec3 color) {
    return max(color.r, max(color.g, color.b));
}

float lightness(vec3 color) {
    return (lowest(color) + highest(color)) / 2.0;
}

vec3 setLightness(vec3 color, float target) {
    color += target - lightness(color);
    float middle = lightness(color);
    float low = lowest(color);
    float high = highest(color);
    if (low < 0.0) color = middle + (color - middle) * middle / max(middle - low, 0.00001);
    if (high > 1.0 && high - middle > 0.00001) color = middle + (color - middle) * (1.0 - middle) / (high - middle);
    return color;
}

void main() {
    vec4 tip = texture2D(u_texture, v_texCoord);
    float gray = grayOf(tip.rgb);
    if (u_adjEnabled == 1) gray = adjusted(gray);
    gray *= distanceMask().r;

    // The parabola through (0, 0), (0.5, the paint's lightness) and (1, 1).
    float linear = 4.0 * lightness(v_fragmentColor.rgb) - 1.0;
    float target = clamp(((1.0 - linear) * gray + linear) * gray, 0.0, 1.0);
    float alpha = min(tip.a, v_fragmentColor.a);
    gl_FragColor = grained(vec4(setLightness(v_fragmentColor.rgb, target) * alpha, alpha));
}
