// Fades a premultiplied picture.
precision highp float;

uniform sampler2D inputImageTexture;
uniform float alpha;
varying vec2 textureCoordinate;

void main() {
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate) * alpha;
}
