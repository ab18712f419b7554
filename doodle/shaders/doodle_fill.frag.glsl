// Paints through the selection of a flood fill.
void main() {
    vec4 mask = texture2D(u_texture, v_texCoord);
#ifdef GRAIN_TEXTURE
    gl_FragColor = paint() * grained(mask);
#else
    gl_FragColor = paint() * max(mask.r, mask.a);
#endif
}
