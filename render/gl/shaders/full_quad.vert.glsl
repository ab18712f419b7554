attribute vec4 a_Position;
attribute vec4 a_TexturePosition;
varying vec4 v_TexturePosition;

void main() {
    v_TexturePosition = a_TexturePosition;
    gl_Position = a_Position;
}
