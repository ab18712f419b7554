uniform float shadowFactor;  // above -1

vec3 applyShadow(vec3 color, vec2 uv) {
    float level = max(0.3 * (color.r + color.g + color.b), 0.000001);
    float lifted = pow(level, 1.0 / (shadowFactor + 1.0));
    float shadow = clamp(lifted - 0.76 * lifted * lifted - level, 0.0, 1.0);
    return color * (level + shadow) / level;
}
