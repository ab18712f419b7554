uniform sampler2D lightSensationTable;
uniform float lightSensationMix;

vec3 applyLightSensation(vec3 color, vec2 uv) {
    return mix(color, lookUpStrip(lightSensationTable, color), lightSensationMix);
}
