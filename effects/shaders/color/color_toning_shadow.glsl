uniform sampler2D texture_Shadow;
uniform float tingeSptShadowAlpha;

vec3 applyToningShadow(vec3 color, vec2 uv) {
    return mix(color, lookUpTiles(texture_Shadow, color), tingeSptShadowAlpha);
}
