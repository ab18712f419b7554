// Resizes a picture so that its corners keep their size. Lengths are in pixels.
uniform sampler2D inputImageTexture;
uniform vec2 inputSize, outputSize;
uniform vec4 borderArea;  // the left, top, right and bottom border lines of the source
uniform float transparency;
varying vec2 textureCoordinate;

float toSource(float at, float low, float high, float sourceLength, float outputLength) {
    float stretchedHigh = outputLength - (sourceLength - high);
    if (at <= low) return at;
    if (at >= stretchedHigh) return high + at - stretchedHigh;
    return mix(low, high, (at - low) / (stretchedHigh - low));
}

void main() {
    vec2 at = textureCoordinate * outputSize;
    vec2 source = vec2(toSource(at.x, borderArea.x, borderArea.z, inputSize.x, outputSize.x),
                       toSource(at.y, borderArea.y, borderArea.w, inputSize.y, outputSize.y));
    gl_FragColor = texture2D(inputImageTexture, source / inputSize) * (1.0 - transparency);
}
