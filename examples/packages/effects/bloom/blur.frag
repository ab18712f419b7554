// Spreads the light above a threshold along one direction.
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec2 resolution;
uniform vec2 direction;
uniform float threshold;

const int kTapsEachSide = 6;
const float kReach = 0.05;  // of the picture's height

void main() {
    vec2 stride = direction * kReach / float(kTapsEachSide) * resolution.y / resolution;
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int tap = -kTapsEachSide; tap <= kTapsEachSide; ++tap) {
        float weight = exp(-3.0 * float(tap * tap) / float(kTapsEachSide * kTapsEachSide));
        vec3 color = texture2D(inputImageTexture, textureCoordinate + stride * float(tap)).rgb;
        sum += weight * max(color - threshold, 0.0);
        total += weight;
    }
    gl_FragColor = vec4(sum / total / (1.0 - threshold), 1.0);
}
