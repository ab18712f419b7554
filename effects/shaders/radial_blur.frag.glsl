// Streaks the picture toward a centre. Lengths are in pixels; a negative radius means no outer limit.
uniform sampler2D inputImageTexture;
uniform vec2 resolution;
uniform vec2 center;
uniform float strength;
uniform float innerRadius, radius;
varying vec2 textureCoordinate;

const float kSamples = 10.0;

// 1 between the limits, falling to 0 over a band of 0.3 radii beyond each.
float falloff(float fromCenter) {
    float innerLimit = 1.15 * innerRadius, outerLimit = 0.85 * radius;
    if (fromCenter < innerLimit) return 1.0 - (innerLimit - fromCenter) / (0.3 * innerRadius);
    if (radius >= 0.0 && fromCenter > outerLimit) return 1.0 - (fromCenter - outerLimit) / max(0.3 * radius, 0.0001);
    return 1.0;
}

void main() {
    vec2 toCenter = center / resolution - textureCoordinate;
    float amount = falloff(length(toCenter * resolution));
    float count = kSamples * amount;
    if (count < 1.0) {
        gl_FragColor = texture2D(inputImageTexture, textureCoordinate);
        return;
    }
    // Jitter hides how few samples there are.
    float jitter = fract(sin(mod(dot(textureCoordinate, vec2(12.9898, 78.233)), 3.14159)) * 43758.5453);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (float t = 0.0; t < kSamples; t += 1.0) {
        float along = (t + jitter) / kSamples;
        float weight = t <= count ? 4.0 * along * (1.0 - along) : 0.0;
        sum += texture2D(inputImageTexture, textureCoordinate + toCenter * strength * amount * along) * weight;
        total += weight;
    }
    gl_FragColor = sum / total;
}
