uniform sampler2D inputImageTexture;
uniform vec2 inputpixelSize;
uniform float mosaicBlockSize;  // pixels
varying vec2 textureCoordinate;

void main() {
    vec2 block = mosaicBlockSize * inputpixelSize;
    vec2 uv = insideQuad(textureCoordinate) ? floor(textureCoordinate / block) * block : textureCoordinate;
    gl_FragColor = texture2D(inputImageTexture, uv);
}
