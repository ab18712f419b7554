// Keys out a colour by its chroma, erodes the matte by a pixel and greys what the key colour spilled on. The output is
// premultiplied.
uniform sampler2D inputImageTexture;
uniform vec3 keyRGB1;
uniform float alphaUpper;  // similarity
uniform float alphaLower;  // smoothness
uniform float factor;      // spill
uniform vec2 size;
varying vec2 textureCoordinate;

const float kTiny = 0.00001;

vec4 colorAt(vec2 texels) { return unpremultiply(texture2D(inputImageTexture, textureCoordinate + texels / size)); }

vec2 chromaOf(vec3 color) { return vec2(dot(color, vec3(-0.169, -0.331, 0.5)), dot(color, vec3(0.5, -0.419, -0.081))); }

float ramp(float value, float width) {
    float t = clamp(value / max(width, kTiny), 0.0, 1.0);
    return t * sqrt(t);
}

// How much of the colour stays, and how far beyond the similarity it lies.
vec2 maskOf(vec3 color) {
    float excess = distance(chromaOf(color), chromaOf(keyRGB1)) - alphaUpper;
    float kept = ramp(excess, alphaLower);
    return kept > 0.0 && kept < 1.0 ? vec2(kept, excess) : vec2(kept);
}

vec2 erodedMask() {
    vec2 mask = vec2(1.0);
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            if (x != 0 || y != 0) mask = min(mask, maskOf(colorAt(vec2(x, y)).rgb));
        }
    }
    return mask;
}

// A candidate is a colour and, in w, how much of it stays.
vec4 moreSolidOf(vec4 best, vec2 texels) {
    vec3 color = colorAt(texels).rgb;
    float kept = maskOf(color).x;
    return kept > best.w ? vec4(color, kept) : best;
}

vec3 solidColorNearby() {
    vec4 best = moreSolidOf(vec4(-1.0), vec2(-3.0, 0.0));
    best = moreSolidOf(best, vec2(3.0, 0.0));
    best = moreSolidOf(best, vec2(0.0, -3.0));
    return moreSolidOf(best, vec2(0.0, 3.0)).rgb;
}

void main() {
    vec4 pixel = colorAt(vec2(0.0));
    vec2 mask = erodedMask();
    vec3 color = mask.x > 0.0 && mask.x < 1.0 ? solidColorNearby() : pixel.rgb;
    color = mix(vec3(dot(color, vec3(0.2126, 0.7152, 0.0722))), color, ramp(mask.y, factor));
    gl_FragColor = vec4(color, 1.0) * mask.x * pixel.a;
}
