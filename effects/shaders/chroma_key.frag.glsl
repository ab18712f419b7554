// Keys out a colour: by its HSV distance (KEYING 0), by its chroma (KEYING 2) or, otherwise, by estimating the
// foreground and background on both sides of each edge. The output is premultiplied.
#ifndef hasBackGroundImageTexture
uniform int hasBackGroundImageTexture;
#endif
uniform sampler2D inputColorTransparencyImageTexture;
uniform sampler2D inputBackGroundImageTexture;
uniform vec3 keyRGB1, keyRGB2;
uniform float alphaLower, alphaUpper;
uniform float edgeSize;
uniform vec2 textureSize;
varying vec2 textureCoordinate;

const float kPi = 3.14159265;
const float kTiny = 0.00001;

// Hue in turns, saturation, value.
vec3 rgbToHsv(vec3 color) {
    float high = maxOf(color), chroma = high - minOf(color);
    vec3 sectors = (color.gbr - color.brg) / max(chroma, kTiny) + vec3(0.0, 2.0, 4.0);
    float sector = high == color.r ? sectors.x : high == color.g ? sectors.y : sectors.z;
    return vec3(fract(sector / 6.0), chroma / max(high, kTiny), high);
}

// The distance of two colours in the HSV cone.
float hsvDistance(vec3 first, vec3 second) {
    vec3 a = rgbToHsv(first), b = rgbToHsv(second);
    float turns = abs(a.x - b.x);
    float angle = min(turns, 1.0 - turns) * 2.0 * kPi;
    vec2 p = vec2(a.y * a.z, a.z), q = vec2(b.y * b.z, b.z);
    return sqrt(p.x * angle * q.x * angle + dot(p - q, p - q));
}

// The distance of a colour to the segment between the two key colours.
float keyDistance(vec3 color) {
    float toFirst = hsvDistance(color, keyRGB1);
#ifdef ONE_KEY
    return toFirst;
#else
    float toSecond = hsvDistance(color, keyRGB2), span = hsvDistance(keyRGB1, keyRGB2);
    float along = (toFirst * toFirst - toSecond * toSecond + span * span) / max(2.0 * span, kTiny);
    if (span < kTiny || along <= 0.0) return toFirst;
    if (along >= span) return toSecond;
    return sqrt(max(toFirst * toFirst - along * along, 0.0));
#endif
}

// Takes the share of `background` out of a colour that is `alpha` foreground; the result carries that alpha.
vec4 despill(vec3 color, vec3 background, float alpha) {
    return vec4(clamp((color - background) / max(alpha, kTiny) + background, 0.0, 1.0), alpha);
}

#if KEYING == 0

vec4 key(vec3 color) {
    float fromKey = keyDistance(color);
    if (fromKey <= alphaLower) return vec4(color, 0.0);
    if (fromKey > alphaUpper) return vec4(color, 1.0);
    return despill(color, 0.5 * (keyRGB1 + keyRGB2), (fromKey - alphaLower) / (alphaUpper - alphaLower));
}

#elif KEYING == 2

vec2 chromaOf(vec3 color) {
    return vec2(0.7132, 0.5647) * (color.rb - dot(color, vec3(0.2989, 0.5866, 0.1145)));
}

vec4 key(vec3 color) {
    float threshold = max(alphaUpper, kTiny);
    return vec4(color, smoothstep(0.4 * threshold, 0.5 * threshold, distance(chromaOf(color), chromaOf(keyRGB1))));
}

#else

// Eight neighbours around the pixel, the even ones diagonal, with their key distances.
vec2 sampleStep;
vec2 offsets[8];
vec3 neighbours[8];
float distances[8];

vec3 colorAt(vec2 offset) {
    vec2 uv = clamp(textureCoordinate + offset, 1.0 / textureSize, 1.0 - 1.0 / textureSize);
    return unpremultiply(texture2D(inputColorTransparencyImageTexture, uv)).rgb;
}

// 1 for a foreground colour, 0 for a background colour.
float foreground(vec3 color) { return keyDistance(color) > alphaLower ? 1.0 : 0.0; }

// A weighted sum of colours has its total weight in w.
vec3 meanOf(vec4 sum) { return sum.rgb / max(sum.w, kTiny); }

void sampleNeighbours() {
    sampleStep = edgeSize / (100.0 * textureSize / min(textureSize.x, textureSize.y));
    offsets[0] = vec2(-1.0, -1.0);
    offsets[1] = vec2(-1.41, 0.0);
    offsets[2] = vec2(-1.0, 1.0);
    offsets[3] = vec2(0.0, 1.41);
    offsets[4] = vec2(1.0, 1.0);
    offsets[5] = vec2(1.41, 0.0);
    offsets[6] = vec2(1.0, -1.0);
    offsets[7] = vec2(0.0, -1.41);
    for (int i = 0; i < 8; ++i) {
        offsets[i] *= sampleStep;
        neighbours[i] = colorAt(offsets[i]);
        distances[i] = keyDistance(neighbours[i]);
    }
}

// Background neighbours that have foreground behind them: specks in the subject, not an edge.
float countSpecks() {
    float count = 0.0;
    for (int i = 0; i < 8; ++i) {
        if (distances[i] > alphaLower) continue;
        vec2 offset = offsets[i];
        vec2 across = vec2(offset.y, -offset.x) * sampleStep / sampleStep.yx;  // neighbour i + 2; negated, i + 6
        float behind = foreground(colorAt(2.0 * offset)) + foreground(colorAt(offset + across)) +
                       foreground(colorAt(offset - across));
        if (behind >= 2.0) count += 1.0;
    }
    return count;
}

// Foreground neighbours that are hardly different from the background.
float countFaint(vec3 background) {
    float count = 0.0;
    for (int i = 0; i < 8; ++i) {
        if (distances[i] > alphaLower && distance(neighbours[i], background) < 0.125) count += 1.0;
    }
    return count;
}

// Whether a neighbour is only a lighter or darker form of the colour.
bool isShadeOfNeighbour(vec3 color) {
    for (int i = 0; i < 8; ++i) {
        vec3 difference = neighbours[i] - color;
        if (maxOf(difference) - minOf(difference) < 0.125) return true;
    }
    return false;
}

// Points from the background into the foreground.
vec2 edgeNormal() {
    float gx = distances[4] + 2.0 * distances[5] + distances[6] - distances[0] - 2.0 * distances[1] - distances[2];
    float gy = distances[0] + 2.0 * distances[7] + distances[6] - distances[2] - 2.0 * distances[3] - distances[4];
    float angle = (gx == 0.0 && gy == 0.0 ? 0.0 : atan(gy, gx)) + 0.5 * kPi;
    return vec2(sin(angle), cos(angle));
}

vec4 gatherBackground(vec2 start, vec2 stride) {
    vec4 sum = vec4(0.0);
    for (int i = 1; i <= 10; ++i) {
        vec3 color = colorAt(start - 2.0 * float(i) * stride);
        sum += vec4(color, 1.0) * max(alphaLower - keyDistance(color), 0.0);
    }
    return sum;
}

vec4 gatherForeground(vec2 at, vec2 stride, vec3 centre, vec3 background) {
    float contrast = distance(centre, background);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        at += stride;
        stride *= 1.1;
        vec3 color = colorAt(at);
        float weight = (distance(color, background) - min(distance(color, centre), contrast)) / (contrast * contrast);
        sum += vec4(color, 1.0) * max(weight, 0.0) * foreground(color);
    }
    return sum;
}

// Keys a pixel on an edge by where it lies between the colours found further out on both sides.
vec4 keyAcrossEdge(vec3 color, float isForeground, float count, vec3 background) {
    vec2 normal = edgeNormal();
    vec2 stride = normal * max(1.0 / textureSize, sampleStep / 5.0);
    vec4 behind = gatherBackground(-max(0.0, (count - 3.0) / 4.0) * sampleStep * normal, stride);
    if (behind.w > 0.0) background = meanOf(behind);
    vec4 ahead = vec4(0.0);
    if ((isForeground > 0.0 || count < 6.0) && distance(color, background) > kTiny) {
        ahead = gatherForeground((4.0 - count) / 4.0 * sampleStep * normal, stride, color, background);
    }

    float alpha = isForeground;
    if (behind.w > 0.0) {
        vec3 subject = meanOf(ahead);
        if (distance(background, color) < 0.0625) {
            alpha = 0.0;
        } else if (ahead.w > 0.0) {
            float share = hsvDistance(color, background) / max(hsvDistance(subject, background), kTiny);
            alpha = distance(subject, background) < 0.0625 ? 0.0 : min(share, 1.0);
        }
    }
    alpha = isForeground > 0.0 ? max(alpha, (count - 4.0) / 4.0) : alpha * min(count / 4.0, 1.0);
    return despill(color, background, alpha);
}

vec4 keyNearEdge(vec3 color) {
    vec4 subject = vec4(0.0), background = vec4(0.0);
    float count = 0.0;  // foreground neighbours
    for (int i = 0; i < 8; ++i) {
        if (distances[i] > alphaLower) {
            subject += vec4(neighbours[i], 1.0) * (kPi - hsvDistance(neighbours[i], color));
            count += 1.0;
        } else {
            background += vec4(neighbours[i], 1.0) * (alphaLower - distances[i]);
        }
    }

    float isForeground = foreground(color);
    if (count <= 4.0 && distance(meanOf(subject), meanOf(background)) < 0.0666) {
        count = 0.0;
    } else if (isForeground > 0.0) {
        count += countSpecks();
    } else if (count <= 4.0) {
        count -= countFaint(meanOf(background));
    } else if (count > 7.0 && isShadeOfNeighbour(color)) {
        isForeground = 1.0;
    }

    if (count <= 0.0) return vec4(color, 0.0);
    if (count >= 8.0) return vec4(color, isForeground);
    return keyAcrossEdge(color, isForeground, count, meanOf(background));
}

bool isFlat() { return distance(neighbours[0], neighbours[4]) < 0.1 && distance(neighbours[2], neighbours[6]) < 0.1; }

vec4 keyFlat(vec3 color) {
    return vec4(color, foreground(0.2 * (color + neighbours[0] + neighbours[2] + neighbours[4] + neighbours[6])));
}

// Whether the pixel and all its neighbours are foreground, or all background.
bool isFarFromEdge(vec3 color) {
    float count = foreground(color);
    for (int i = 0; i < 8; ++i) count += distances[i] > alphaLower ? 1.0 : 0.0;
    return count == 0.0 || count == 9.0;
}

// A shortcut keys only the pixels that are quick to decide, exactly as the whole program would.
vec4 key(vec3 color) {
    sampleNeighbours();
    if (isFlat()) return keyFlat(color);
#if defined(FLAT_SHORTCUT)
    discard;
#elif defined(INTERIOR_SHORTCUT)
    if (!isFarFromEdge(color)) discard;
    return vec4(color, foreground(color));
#else
    return keyNearEdge(color);
#endif
}

#endif

void main() {
    vec4 pixel = unpremultiply(texture2D(inputColorTransparencyImageTexture, textureCoordinate));
    vec4 keyed = key(pixel.rgb);
    vec4 behind = hasBackGroundImageTexture > 0 ? texture2D(inputBackGroundImageTexture, textureCoordinate) : vec4(0.0);
    gl_FragColor = mix(behind, vec4(keyed.rgb, 1.0), keyed.a * pixel.a);
}
