// The next scene spreads from the middle behind a ring of waves.
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D from;
uniform sampler2D to;
uniform float progress;
uniform vec2 resolution;
uniform float amplitude;

const float kRingWidth = 0.4;
const float kWaves = 3.0;
const float kPi = 3.14159265;

void main() {
    vec2 offset = (textureCoordinate - 0.5) * resolution;
    float radius = length(offset) / length(0.5 * resolution);
    // 0 ahead of the ring, 1 behind it.
    float passed = clamp((progress * (1.0 + kRingWidth) - radius) / kRingWidth, 0.0, 1.0);
    float wave = sin(passed * kPi) * sin(passed * kWaves * 2.0 * kPi);
    vec2 at = textureCoordinate + offset / max(length(offset), 1.0) * wave * amplitude;
    gl_FragColor = mix(texture2D(from, at), texture2D(to, at), smoothstep(0.0, 1.0, passed));
}
