attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texcoord;
uniform mat4 u_matrix;
uniform float u_alpha;
uniform float u_pointSize;
varying vec4 v_color;
varying vec2 v_texcoord;

void main() {
    v_color = vec4(a_color.rgb, 1.0) * a_color.a * u_alpha;
    v_texcoord = a_texcoord;
    gl_Position = u_matrix * a_position;
    gl_PointSize = u_pointSize;
}
