// A convex quadrilateral with the four corners, clockwise.
precision highp float;
uniform sampler2D inputImageTexture;
uniform vec2 resolution;
uniform float invert, featherStep, edgeSize;
uniform vec4 edgeColor;
uniform float aspectRatio;
uniform vec2 topLeft, topRight, bottomRight, bottomLeft;
varying vec2 textureCoordinate;

float beyondEdge(vec2 from, vec2 to) {
    vec2 edge = (to - from) * vec2(aspectRatio, 1.0), offset = (textureCoordinate - from) * vec2(aspectRatio, 1.0);
    return length(edge) > 0.0 ? (edge.y * offset.x - edge.x * offset.y) / length(edge) : -1.0;
}

// The distance from the outline in picture heights, negative inside.
float outside() {
    return max(max(beyondEdge(topLeft, topRight), beyondEdge(topRight, bottomRight)),
               max(beyondEdge(bottomRight, bottomLeft), beyondEdge(bottomLeft, topLeft)));
}

void main() {
    float depth = invert > 0.5 ? outside() : -outside();
    float softness = 0.5 * max(featherStep, 1.0 / resolution.y);
    float outline = edgeSize > 0.0 ? 1.0 - smoothstep(edgeSize - softness, edgeSize + softness, depth) : 0.0;
    vec4 color = mix(texture2D(inputImageTexture, textureCoordinate), vec4(edgeColor.rgb, 1.0), outline * edgeColor.a);
    gl_FragColor = color * smoothstep(-softness, softness, depth);
}
