precision highp float;

uniform sampler2D tex_sampler_0;
uniform float width;
uniform vec2 blur;
varying vec4 v_TexturePosition;

float distanceAt(vec2 position) {
    vec2 bytes = texture2D(tex_sampler_0, position).rg;
    return min((bytes.x + bytes.y / 256.0) / (1.0 - width), 0.999);
}

void main() {
    float sum = 0.0;
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            sum += distanceAt(v_TexturePosition.xy + 0.5 * vec2(x, y) * blur);
        }
    }
    float mean = sum / 25.0;
    float low = fract(256.0 * mean);

    vec2 center = texture2D(tex_sampler_0, v_TexturePosition.xy).rg;
    if (abs(width) > 0.0001) center /= 1.0 - width;
    gl_FragColor = vec4(center, low, fract(mean) - low / 256.0);
}
