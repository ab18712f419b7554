uniform highp sampler3D uLutTexture;
uniform float colorAdjustStrength;

// The colour is the coordinate as it is, without half-texel correction: graded projects depend on that look.
vec3 applyCube(vec3 color, vec2 uv) { return mix(color, texture(uLutTexture, color).rgb, colorAdjustStrength); }
