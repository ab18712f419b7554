// The tip's red channel is the coverage.
uniform int u_revert;

#ifdef ORIGINAL_TEXTURE
uniform sampler2D u_originalTexture;
varying vec2 v_texCenter;
#endif

void main() {
    float tip = texture2D(u_texture, v_texCoord).r;
    float coverage = grained(vec4((u_revert == 1 ? 1.0 - tip : tip) * distanceMask().r)).r;
#ifdef ORIGINAL_TEXTURE
    gl_FragColor = v_fragmentColor.a * coverage * texture2D(u_originalTexture, v_texCenter);
#else
    gl_FragColor = paint() * coverage;
#endif
}
