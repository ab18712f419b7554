// Stamps the tip in its own colours.
void main() {
    gl_FragColor = paint() * grained(texture2D(u_texture, v_texCoord) * distanceMask());
}
