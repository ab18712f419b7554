// Screens the blurred highlights over the untouched picture.
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D from;
uniform sampler2D glow;
uniform float strength;

void main() {
    vec4 picture = texture2D(from, textureCoordinate);
    vec3 light = min(texture2D(glow, textureCoordinate).rgb * strength, 1.0);
    gl_FragColor = vec4(picture.rgb + light * (picture.a - picture.rgb), picture.a);
}
