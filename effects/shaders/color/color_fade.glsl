uniform sampler2D fadeCurve;
uniform float fadeFactor;

vec3 applyFade(vec3 color, vec2 uv) {
    vec3 at = color + 0.5 / 256.0;
    vec3 faded = vec3(texture2D(fadeCurve, vec2(at.r, 0.5)).r, texture2D(fadeCurve, vec2(at.g, 0.5)).g,
                      texture2D(fadeCurve, vec2(at.b, 0.5)).b);
    return mix(color, faded, fadeFactor);
}
