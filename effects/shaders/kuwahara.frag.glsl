// Edge-preserving smoothing: the mean of the calmest of the four quadrants around the pixel.
#ifndef radius
uniform int radius;
#endif
uniform sampler2D inputImageTexture;
uniform vec2 resolution;
varying vec2 textureCoordinate;

// A quadrant is its mean colour and, in w, the sum of its channel variances.
vec4 calmerOf(vec4 best, vec2 direction) {
    vec3 sum = vec3(0.0), squares = vec3(0.0);
    for (int y = 0; y <= radius; ++y) {
        for (int x = 0; x <= radius; ++x) {
            vec3 color = texture2D(inputImageTexture, textureCoordinate + vec2(x, y) * direction / resolution).rgb;
            sum += color;
            squares += color * color;
        }
    }
    float count = float((radius + 1) * (radius + 1));
    vec3 mean = sum / count;
    float variance = dot(abs(squares / count - mean * mean), vec3(1.0));
    return variance < best.w ? vec4(mean, variance) : best;
}

void main() {
    vec4 best = vec4(0.0, 0.0, 0.0, 100.0);
    best = calmerOf(best, vec2(-1.0, -1.0));
    best = calmerOf(best, vec2(1.0, -1.0));
    best = calmerOf(best, vec2(1.0, 1.0));
    best = calmerOf(best, vec2(-1.0, 1.0));
    gl_FragColor = vec4(best.rgb, texture2D(inputImageTexture, textureCoordinate).a);
}
