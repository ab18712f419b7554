// Keeps the picture where an image, stretched over `size`, is white.
precision highp float;
uniform sampler2D inputImageTexture;
uniform sampler2D maskTexture;
uniform vec2 size;
uniform float aspectRatio, invert;
varying vec2 textureCoordinate;
varying vec2 local;

void main() {
    vec2 at = local / max(size * vec2(aspectRatio, 1.0), 0.0001) + 0.5;
    vec4 mask = texture2D(maskTexture, at);
    float kept = at == clamp(at, 0.0, 1.0) ? mask.r * mask.a : 0.0;
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate) * (invert > 0.5 ? 1.0 - kept : kept);
}
