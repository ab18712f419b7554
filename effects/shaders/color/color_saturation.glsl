uniform float saturationScale;

vec3 applySaturation(vec3 color, vec2 uv) { return mix(vec3(dot(color, kLuminanceWeights)), color, saturationScale); }
