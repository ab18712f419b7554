// Moves red one way and blue the other.
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec2 shift;

void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    color.r = texture2D(inputImageTexture, textureCoordinate - shift).r;
    color.b = texture2D(inputImageTexture, textureCoordinate + shift).b;
    gl_FragColor = color;
}
