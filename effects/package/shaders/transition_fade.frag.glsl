precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
// The weight of the second picture; below 0 its own alpha decides.
uniform float factor;
uniform float brightness;

void main() {
    vec4 first = texture2D(inputImageTexture, textureCoordinate);
    vec4 second = texture2D(inputImageTexture2, textureCoordinate);
    float weight = factor >= 0.0 ? factor : step(0.5, second.a);
    gl_FragColor = vec4(mix(first.rgb, second.rgb, weight) + brightness, 1.0);
}
