uniform float contrastScale;  // at most 1

vec3 applyLowerContrast(vec3 color, vec2 uv) {
    float fromMiddle = dot(color, vec3(0.299, 0.587, 0.114)) - 0.5;
    return mix(color, vec3(0.5), (1.0 - contrastScale) * (1.0 - 3.0 * fromMiddle * fromMiddle));
}
