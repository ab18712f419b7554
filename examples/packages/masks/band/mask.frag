// Keeps a band through the centre, `distance` picture heights wide.
precision highp float;
uniform sampler2D inputImageTexture;
uniform vec2 resolution;
uniform float invert, featherStep, edgeSize;
uniform vec4 edgeColor;
uniform float distance;
varying vec2 textureCoordinate;
varying vec2 local;

// The distance from the outline in picture heights, negative inside.
float outside() { return abs(local.y) - 0.5 * distance; }

void main() {
    float depth = invert > 0.5 ? outside() : -outside();
    float softness = 0.5 * max(featherStep, 1.0 / resolution.y);
    float outline = edgeSize > 0.0 ? 1.0 - smoothstep(edgeSize - softness, edgeSize + softness, depth) : 0.0;
    vec4 color = mix(texture2D(inputImageTexture, textureCoordinate), vec4(edgeColor.rgb, 1.0), outline * edgeColor.a);
    gl_FragColor = color * smoothstep(-softness, softness, depth);
}
