precision mediump float;

uniform sampler2D tex_sampler_0;
// Half floats cannot address the texels of a wide frame.
varying highp vec4 v_TexturePosition;

void main() {
    gl_FragColor = texture2D(tex_sampler_0, v_TexturePosition.xy);
}
