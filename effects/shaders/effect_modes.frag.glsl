// Mode 1: the layer (texture2) holds a colour in its left half and that colour's matte in its right half. The other
// modes leave the picture (texture1) as it is.
#ifndef blendType
uniform int blendType;
#endif
uniform sampler2D texture1, texture2;
varying vec2 textureCoordinate;

void main() {
    vec4 color = texture2D(texture1, textureCoordinate);
    if (blendType == 1) {
        vec2 left = textureCoordinate * vec2(0.5, 1.0);
        vec4 matte = texture2D(texture2, left + vec2(0.5, 0.0));
        vec4 layer = texture2D(texture2, left);
        float weight = (matte.r + matte.g + matte.b) / 3.0 * matte.a;
        // The picture keeps its alpha where it is opaque; over nothing, the matted colour shows as it is.
        color = vec4(mix(color.rgb, layer.rgb, weight), color.a + layer.a * weight * (1.0 - color.a));
    }
    gl_FragColor = color;
}
