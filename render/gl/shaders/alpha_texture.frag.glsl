precision highp float;

uniform sampler2D inputImageTexture;
uniform float alpha;
varying vec2 textureCoordinate;

void main() {
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor.a *= alpha;
}
