// The general display program. The text in front of it defines applyColorChain().
//
// A variant defines the switches below as constants, so the compiler drops what the draw does not use. Without those
// definitions this is the full program, with every switch a uniform. The output is premultiplied.

#ifndef VARIANT
uniform int pixFormat;
uniform int premultiplied;
uniform int flip;
uniform int dark;
uniform int useGray;
uniform int lookup;
uniform int blendType;
uniform int blendPixFormat;
#endif

#ifdef NEUTRAL_TONE
const float vignette = 0.0, sharpness = 0.0, whiteBalance = 0.0, exposure = 0.0;
const float bright = 0.0, contrast = 1.0, saturation = 1.0;
#else
uniform float vignette, sharpness, whiteBalance, exposure;
uniform float bright, contrast, saturation;
#endif

uniform sampler2D textureRGBA, textureY, textureUV;
uniform sampler2D textureBlendRGBA, textureBlendY, textureBlendUV;
uniform vec4 chromaWeights, blendChromaWeights;
uniform vec2 lumaRange, blendLumaRange;
uniform sampler2D textOverLay;
uniform sampler2D texRGBALookup;
uniform float rgbAlpha;
uniform float texelWidthOffset, texelHeightOffset;
uniform float progress;
uniform float lookupIntensity;
varying vec2 textureCoordinate;

const int kFourBytePixels = 1005;

vec2 mirrored(vec2 uv) {
    if (flip == 1 || flip == 3) uv.x = 1.0 - uv.x;
    if (flip == 2 || flip == 3) uv.y = 1.0 - uv.y;
    return uv;
}

// `weights`: V in red, U and V in green, U in blue. `range`: luma's black level and gain.
vec4 sampleYuv(sampler2D luma, sampler2D chroma, vec2 uv, vec4 weights, vec2 range) {
    float y = (texture2D(luma, uv).r - range.x) * range.y;
    vec2 c = texture2D(chroma, uv).rg - 128.0 / 255.0;
    return vec4(clamp(y + vec3(weights.x * c.y, -dot(weights.yz, c), weights.w * c.x), 0.0, 1.0), 1.0);
}

// The source at uv, with straight alpha.
vec4 sampleSource(vec2 uv) {
    if (pixFormat != kFourBytePixels) return sampleYuv(textureY, textureUV, uv, chromaWeights, lumaRange);
    vec4 color = texture2D(textureRGBA, uv);
    return premultiplied > 0 ? unpremultiply(color) : color;
}

vec4 sampleDarkened(vec2 uv) {
    vec2 texel = vec2(texelWidthOffset, texelHeightOffset);
    vec4 sum = sampleSource(uv) * 0.18;
    sum += (sampleSource(uv - texel) + sampleSource(uv + texel)) * 0.15;
    sum += (sampleSource(uv - 2.0 * texel) + sampleSource(uv + 2.0 * texel)) * 0.12;
    sum += (sampleSource(uv - 3.0 * texel) + sampleSource(uv + 3.0 * texel)) * 0.09;
    sum += (sampleSource(uv - 4.0 * texel) + sampleSource(uv + 4.0 * texel)) * 0.05;
    return vec4(sum.rgb * 0.45, sum.a);
}

float grayAlpha(vec2 uv) {
    vec4 gray = texture2D(textOverLay, uv);
    if (useGray == 1) return gray.r < progress / 100.0 ? 1.0 : 0.0;
    return gray.a;
}

vec4 sharpen(vec4 color, vec2 uv) {
    vec2 dx = vec2(texelWidthOffset, 0.0), dy = vec2(0.0, texelHeightOffset);
    vec4 around = sampleSource(uv - dx) + sampleSource(uv + dx) + sampleSource(uv - dy) + sampleSource(uv + dy);
    return color * (1.0 + 4.0 * sharpness) - around * sharpness;
}

vec3 warm(vec3 color) {
    const vec3 warmFilter = vec3(0.93, 0.54, 0.0);
    vec3 overlay = mix(2.0 * color * warmFilter, 1.0 - 2.0 * (1.0 - color) * (1.0 - warmFilter), step(0.5, color));
    return mix(color, overlay, whiteBalance);
}

vec4 applyTone(vec4 color, vec2 uv) {
    if (vignette > 0.0) {
        color.rgb *= 1.0 - smoothstep(0.0, 2.0 - 1.5 * vignette, distance(textureCoordinate, vec2(0.5)));
    }
    if (sharpness != 0.0 && abs(sharpness) <= 4.0) color = sharpen(color, uv);
    if (whiteBalance != 0.0 && abs(whiteBalance) <= 1.0) color.rgb = warm(color.rgb);
    if (exposure != 0.0 && abs(exposure) <= 1.0) color.rgb *= exp2(exposure);
    if (bright != 0.0) color.rgb += bright;
    if (contrast != 1.0) color.rgb = (color.rgb - 0.5) * contrast + 0.5;
    if (saturation != 1.0) color.rgb = mix(vec3(dot(color.rgb, kLuminanceWeights)), color.rgb, saturation);
    return color;
}

vec4 sampleBlendSource(vec2 uv) {
    if (blendPixFormat == kFourBytePixels) return texture2D(textureBlendRGBA, uv);
    return sampleYuv(textureBlendY, textureBlendUV, uv, blendChromaWeights, blendLumaRange);
}

vec4 applyBlend(vec4 color, vec2 uv) {
    if (blendType == 1) color.a = maxOf(sampleBlendSource(uv).rgb);
    if (blendType == 2) color = 1.0 - (1.0 - sampleBlendSource(uv)) * (1.0 - color);
    if (blendType == 3) color = 1.0 - sampleBlendSource(uv) * (1.0 - color);
    if (blendType == 4) color.a = (color.r + color.g + color.b) / 3.0;
    if (blendType == 5) color.a = 1.0 - maxOf(color.rgb);
    return color;
}

void main() {
    vec2 uv = mirrored(textureCoordinate);
#ifdef PLAIN_COPY
    gl_FragColor = texture2D(textureRGBA, uv) * rgbAlpha;
#else
    vec4 color = dark > 0 ? sampleDarkened(uv) : sampleSource(uv);
    color.rgb = applyColorChain(color.rgb, textureCoordinate);
    if (useGray > 0) color.a = grayAlpha(uv);
    color.a *= rgbAlpha;
    if (lookup == 1) color.rgb = mix(color.rgb, lookUpTiles(texRGBALookup, color.rgb), lookupIntensity);
    color = clamp(applyBlend(applyTone(color, uv), uv), 0.0, 1.0);
    gl_FragColor = vec4(color.rgb * color.a, color.a);
#endif
}
