
// Follows a mask's fragment shader, whose main() has been renamed.
#undef main
void main() {
    maskMain();
    gl_FragColor.rgb = min(gl_FragColor.rgb, gl_FragColor.a);
}
