attribute vec4 a_Position;
attribute vec4 a_TexturePosition;
uniform mat4 u_matrix;
varying vec2 v_TexturePosition;

void main() {
    v_TexturePosition = a_TexturePosition.xy;
    gl_Position = u_matrix * a_Position;
}
