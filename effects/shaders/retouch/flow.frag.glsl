// Slides the picture along a displacement map. With `stacking`, two phases half a cycle apart fade into each other, so
// that the loop has no seam.
precision highp float;

uniform sampler2D qt_Texture0;
uniform highp sampler2D qt_Texture1;  // from a pixel to where its content comes from
uniform float rangeBegin, rangeEnd;
uniform float progress;
varying vec2 textureCoordinate;

vec4 pictureAt(float phase, vec2 offset) {
    return texture2D(qt_Texture0, textureCoordinate + offset * mix(rangeBegin, rangeEnd, phase));
}

void main() {
    vec2 offset = texture2D(qt_Texture1, textureCoordinate).xy;
    float phase = fract(progress);
    gl_FragColor = pictureAt(phase, offset);
#if stacking
    // The two triangular weights add up to 1.
    gl_FragColor = mix(gl_FragColor, pictureAt(fract(progress + 0.5), offset), abs(phase - 0.5) * 2.0);
#endif
}
