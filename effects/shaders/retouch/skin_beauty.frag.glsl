// Smooths with a filter that stops at edges, then whitens and reddens what has the colour of skin.
uniform sampler2D inputImageTexture;
uniform vec2 texutreSize;
uniform float skinBeauty, skinWhite, skinRed;
varying vec2 textureCoordinate;

vec3 colorAt(vec2 offset) {
    return unpremultiply(texture2D(inputImageTexture, textureCoordinate + offset)).rgb;
}

// A tap's colour times its weight, and the weight.
vec4 tap(vec3 centre, float degrees, vec2 spacing) {
    vec3 color = colorAt(vec2(sin(radians(degrees)), cos(radians(degrees))) * spacing);
    float threshold = pow(skinBeauty, 0.33) * 0.4 + 0.1;
    return vec4(color, 1.0) * max(threshold - distance(color, centre), 0.0);
}

vec3 smoothed(vec3 centre) {
    vec2 spacing = (sqrt(skinBeauty) * 0.8 + 0.5) / (100.0 * texutreSize / min(texutreSize.x, texutreSize.y));
    vec4 sum = vec4(centre, 1.0);
    for (int i = 0; i < 6; ++i) sum += 0.882497 * tap(centre, 60.0 * float(i), spacing);
    for (int i = 0; i < 12; ++i) sum += 0.606531 * tap(centre, 15.0 + 30.0 * float(i), 2.0 * spacing);
    return sum.rgb / sum.a;
}

float hueInDegrees(vec3 color, float value, float chroma) {
    vec3 sectors = (color.gbr - color.brg) / max(chroma, 1e-6) + vec3(0.0, 2.0, 4.0);
    return 60.0 * (value == color.r ? sectors.x : value == color.g ? sectors.y : sectors.z);
}

vec3 conePoint(float hue, float chroma, float value) {
    return vec3(sin(radians(hue)) * chroma, cos(radians(hue)) * chroma, value);
}

// How close a colour lies, in the hue cone, to a stretch of skin tones of its brightness.
float skinWeight(vec3 color) {
    const float kSkinHue = 28.0;
    float value = maxOf(color);
    float chroma = value - minOf(color);
    float pale = clamp((value - 0.15625) / 0.78125, 0.0, 1.0) * 0.15625 + 0.15625;
    float deep = clamp((value - 0.15625) * 0.546875 / 0.52 + pale, 0.078125, 0.546875);
    float hue = hueInDegrees(color, value, chroma);
    float nearestChroma = clamp(chroma * cos(radians(hue - kSkinHue)), min(pale, deep), max(pale, deep));
    float away = distance(conePoint(hue, chroma, value), conePoint(kSkinHue, nearestChroma, clamp(value, 0.3125, 0.9140625)));
    return 1.0 - clamp((away - 0.25 * pale) / (0.75 * pale), 0.0, 1.0);
}

void main() {
    vec4 own = unpremultiply(texture2D(inputImageTexture, textureCoordinate));
    vec3 soft = smoothed(own.rgb);
    vec3 midtones = 1.0 - 4.0 * (soft - 0.5) * (soft - 0.5);
    vec3 color = clamp(own.rgb + (soft - own.rgb) * (2.0 * midtones - 1.0) * skinBeauty, 0.0, 1.0);

    vec3 stage = vec3(1.0 + 0.5 * skinWhite);
    stage.r += skinRed * 1.5 * (stage.r - 0.75) * color.r;
    color = mix(color, pow(color, 1.0 / stage), skinWeight(soft));
    gl_FragColor = vec4(color * own.a, own.a);
}
