// A five-pointed star, as large as fits in `size`.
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
    const float sector = 1.2566371;  // a fifth of a turn
    vec2 reach = max(0.5 * size * vec2(aspectRatio, 1.0), 0.0001);
    float radius = min(reach.x, reach.y);
    // Every half of a point is the same edge, from its tip to the notch beside it.
    float angle = abs(mod(atan(local.x, -local.y) + 0.5 * sector, sector) - 0.5 * sector);
    vec2 fromTip = length(local) * vec2(sin(angle), cos(angle)) - vec2(0.0, radius);
    vec2 edge = radius * (0.45 * vec2(sin(0.5 * sector), cos(0.5 * sector)) - vec2(0.0, 1.0));
    vec2 nearest = edge * clamp(dot(fromTip, edge) / dot(edge, edge), 0.0, 1.0);
    return length(fromTip - nearest) * sign(edge.x * fromTip.y - edge.y * fromTip.x);
}

void main() {
    float depth = invert > 0.5 ? outside() : -outside();
    float softness = 0.5 * max(featherStep, 1.0 / resolution.y);
    float outline = edgeSize > 0.0 ? 1.0 - smoothstep(edgeSize - softness, edgeSize + softness, depth) : 0.0;
    vec4 color = mix(texture2D(inputImageTexture, textureCoordinate), vec4(edgeColor.rgb, 1.0), outline * edgeColor.a);
    gl_FragColor = color * smoothstep(-softness, softness, depth);
}
