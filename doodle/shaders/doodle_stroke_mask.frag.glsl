// Shows a picture as far as the stroke is bright.
precision highp float;

uniform sampler2D strokeTexture;
uniform sampler2D originTexture;
varying vec2 v_TexturePosition;

void main() {
    float coverage = dot(texture2D(strokeTexture, v_TexturePosition).rgb, vec3(0.33333334));
    gl_FragColor = texture2D(originTexture, v_TexturePosition) * coverage;
}
