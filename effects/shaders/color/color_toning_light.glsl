uniform sampler2D texture_Light;
uniform float tingeSptLightAlpha;

vec3 applyToningLight(vec3 color, vec2 uv) { return mix(color, lookUpTiles(texture_Light, color), tingeSptLightAlpha); }
