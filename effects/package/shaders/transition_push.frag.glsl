// The second picture pushes the first one out, both moving along (PUSH_X, PUSH_Y).
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float iProgress;

float ease(float t) {
    float u = t < 0.5 ? t : t - 1.0;
    return step(0.5, t) + 16.0 * u * u * u * u * u;
}

void main() {
    const vec2 direction = vec2(PUSH_X, PUSH_Y);
    vec2 at = textureCoordinate - direction * ease(iProgress);
    float along = dot(at, abs(direction));
    gl_FragColor = along >= 0.0 && along < 1.0 ? texture2D(inputImageTexture, at)
                                               : texture2D(inputImageTexture2, at + direction);
}
