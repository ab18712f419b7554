// A rectangle of `size`; a `cornerRadius` of 1 rounds its shorter sides completely.
precision highp float;
uniform sampler2D inputImageTexture;
uniform vec2 resolution;
uniform float invert, featherStep, edgeSize;
uniform vec4 edgeColor;
uniform vec2 size;
uniform float aspectRatio;
uniform float cornerRadius;
varying vec2 textureCoordinate;
varying vec2 local;

// The distance from the outline in picture heights, negative inside.
float outside() {
    vec2 reach = max(0.5 * size * vec2(aspectRatio, 1.0), 0.0001);
    float radius = clamp(cornerRadius, 0.0, 1.0) * min(reach.x, reach.y);
    vec2 beyond = abs(local) - reach + radius;
    return length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0) - radius;
}

void main() {
    float depth = invert > 0.5 ? outside() : -outside();
    float softness = 0.5 * max(featherStep, 1.0 / resolution.y);
    float outline = edgeSize > 0.0 ? 1.0 - smoothstep(edgeSize - softness, edgeSize + softness, depth) : 0.0;
    vec4 color = mix(texture2D(inputImageTexture, textureCoordinate), vec4(edgeColor.rgb, 1.0), outline * edgeColor.a);
    gl_FragColor = color * smoothstep(-softness, softness, depth);
}
