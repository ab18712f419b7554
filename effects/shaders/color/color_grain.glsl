uniform float graininessFactor;

vec3 applyGrain(vec3 color, vec2 uv) {
    float x = (uv.x + 4.0) * (uv.y + 4.0) * 40.0;
    float noise = mod((mod(x, 13.0) + 1.0) * (mod(x, 123.0) + 1.0), 0.01) - 0.005;
    return color + noise * 32.0 * graininessFactor;
}
