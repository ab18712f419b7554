precision highp float;

varying vec4 v_color;
varying vec2 v_texcoord;

void main() {
    // Cutting at the unit circle lets geometry have round ends.
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
