// One direction of a 9-texel Gaussian, taken as five linear samples, inside a quadrilateral.
uniform sampler2D u_RGBTexture;
uniform vec2 u_resolution;
uniform vec2 u_direction;
varying vec2 textureCoordinate;

vec4 samplePair(vec2 offset) {
    return texture2D(u_RGBTexture, textureCoordinate - offset) + texture2D(u_RGBTexture, textureCoordinate + offset);
}

void main() {
    vec4 color = texture2D(u_RGBTexture, textureCoordinate);
    if (insideQuad(textureCoordinate)) {
        vec2 texel = u_direction / u_resolution;
        color = color * 0.2270270270 + samplePair(texel * 1.3846153846) * 0.3162162162 +
                samplePair(texel * 3.2307692308) * 0.0702702703;
    }
    gl_FragColor = color;
}
