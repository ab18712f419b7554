uniform sampler2D inputImageTexture;
uniform vec2 directionalTexelStep;
varying vec2 textureCoordinate;

vec4 samplePair(float steps) {
    vec2 offset = directionalTexelStep * steps;
    return texture2D(inputImageTexture, textureCoordinate - offset) +
           texture2D(inputImageTexture, textureCoordinate + offset);
}

void main() {
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate) * 0.18 + samplePair(1.0) * 0.15 +
                   samplePair(2.0) * 0.12 + samplePair(3.0) * 0.09 + samplePair(4.0) * 0.05;
}
