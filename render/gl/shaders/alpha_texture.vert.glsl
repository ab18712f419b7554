attribute vec4 a_Position;
attribute vec4 a_TexturePosition;
uniform mat4 u_PMatrix;
varying vec2 textureCoordinate;

void main() {
    textureCoordinate = a_TexturePosition.xy;
    gl_Position = u_PMatrix * a_Position;
}
