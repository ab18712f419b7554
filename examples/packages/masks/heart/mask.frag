// A heart, as large as fits in `size`.
precision highp float;
uniform sampler2D inputImageTexture;
uniform vec2 resolution;
uniform float invert, featherStep, edgeSize;
uniform vec4 edgeColor;
uniform vec2 size;
uniform float aspectRatio;
varying vec2 textureCoordinate;
varying vec2 local;

// The distance from the outline in picture heights, negative inside.
float outside() {
    vec2 reach = max(0.5 * size * vec2(aspectRatio, 1.0), 0.0001);
    // A square that stands on a corner, with a half circle on each of its upper sides.
    float side = 1.17 * min(reach.x, reach.y);
    vec2 at = vec2(abs(local.x), local.y - 0.073 * side);
    vec2 turned = vec2(at.x - at.y, at.x + at.y) * 0.7071068;
    vec2 beyond = abs(turned) - 0.5 * side;
    float square = length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0);
    float lobe = length(turned - vec2(clamp(turned.x, 0.0, 0.5 * side), 0.0)) - 0.5 * side;
    return min(square, lobe);
}

void main() {
    float depth = invert > 0.5 ? outside() : -outside();
    float softness = 0.5 * max(featherStep, 1.0 / resolution.y);
    float outline = edgeSize > 0.0 ? 1.0 - smoothstep(edgeSize - softness, edgeSize + softness, depth) : 0.0;
    vec4 color = mix(texture2D(inputImageTexture, textureCoordinate), vec4(edgeColor.rgb, 1.0), outline * edgeColor.a);
    gl_FragColor = color * smoothstep(-softness, softness, depth);
}
