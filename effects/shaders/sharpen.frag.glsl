// Sharpens the luma across the strongest edge through the pixel.
uniform sampler2D inputImageTexture;
uniform float inputWidth, inputHeight;
uniform float intensity;
varying vec2 textureCoordinate;

const vec3 kLumaWeights = vec3(0.299, 0.587, 0.114);

float secondDifference(float centre, vec2 direction) {
    vec2 offset = direction / vec2(inputWidth, inputHeight);
    vec3 around = texture2D(inputImageTexture, textureCoordinate - offset).rgb +
                  texture2D(inputImageTexture, textureCoordinate + offset).rgb;
    return 2.0 * centre - dot(around, kLumaWeights);
}

void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    float luma = dot(color.rgb, kLumaWeights);
    vec4 differences = vec4(secondDifference(luma, vec2(1.0, 0.0)), secondDifference(luma, vec2(0.0, 1.0)),
                            secondDifference(luma, vec2(1.0, 1.0)), secondDifference(luma, vec2(1.0, -1.0)));
    vec4 sizes = abs(differences);
    float enough = max(max(sizes.x, sizes.y), max(sizes.z, sizes.w)) - 0.01;
    float strongest = sizes.x > enough   ? differences.x
                      : sizes.y > enough ? differences.y
                      : sizes.z > enough ? differences.z
                                         : differences.w;
    // Changing the luma alone moves red, green and blue by the same amount.
    gl_FragColor = vec4(clamp(color.rgb + 1.6 * intensity * 0.5 * strongest, 0.0, color.a), color.a);
}
