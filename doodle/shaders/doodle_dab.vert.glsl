attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_matrix;
varying vec2 v_position;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

#ifdef ORIGINAL_TEXTURE
attribute vec2 a_texCenter;
varying vec2 v_texCenter;
#endif

void main() {
    gl_Position = u_matrix * a_position;
    v_position = gl_Position.xy;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
#ifdef ORIGINAL_TEXTURE
    v_texCenter = a_texCenter;
#endif
}
