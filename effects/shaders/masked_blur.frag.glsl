// Puts a blurred picture back into the sharp one: inside a quadrilateral and, unless UNMASKED, as far as a grey image
// allows.
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageGrayTexture;
uniform sampler2D inputImageGaussBlurTexture;
varying vec2 textureCoordinate;

void main() {
    float weight = insideQuad(textureCoordinate) ? 1.0 : 0.0;
#ifndef UNMASKED
    vec4 mask = texture2D(inputImageGrayTexture, textureCoordinate);
    weight *= (mask.r + mask.g + mask.b) / 3.0 * mask.a;
#endif
    vec4 sharp = texture2D(inputImageTexture, textureCoordinate);
    vec4 blurred = texture2D(inputImageGaussBlurTexture, textureCoordinate);
    // The picture keeps its own alpha.
    vec3 blurredColor = blurred.rgb * (sharp.a / max(blurred.a, 0.0001));
    gl_FragColor = vec4(min(mix(sharp.rgb, blurredColor, weight), sharp.a), sharp.a);
}
