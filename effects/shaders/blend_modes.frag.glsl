// Blends a layer (texture2) over the picture (texture1); both are premultiplied.
#ifndef blendType
uniform int blendType;
#endif
uniform sampler2D texture1, texture2;
varying vec2 textureCoordinate;

// Multiplies where `control` is dark and screens where it is light.
vec3 multiplyOrScreen(vec4 base, vec4 layer, vec4 control) {
    vec3 multiplied = 2.0 * layer.rgb * base.rgb;
    vec3 screened = layer.a * base.a - 2.0 * (base.a - base.rgb) * (layer.a - layer.rgb);
    return mix(multiplied, screened, step(control.a, 2.0 * control.rgb));
}

vec4 softLight(vec4 base, vec4 layer) {
    vec4 straight = base / max(base.a, 0.0001);
    return base * (layer.a * straight + 2.0 * layer * (1.0 - straight));
}

// The burns take the layer's straight colour: a premultiplied one would burn the more, the clearer the layer is.
vec3 linearBurn(vec3 base, vec3 straight) { return max(base + straight - 1.0, 0.0); }
vec3 colorBurn(vec3 base, vec3 straight) { return max(1.0 - (1.0 - base) / max(straight, 0.0001), 0.0); }

vec3 colorDodge(vec4 base, vec4 layer) {
    vec3 straight = min(layer.rgb / max(layer.a, 0.01), 0.99);
    return min(base.rgb * layer.a / (1.0 - straight), layer.a * base.a);
}

// Where the base is opaque, a burn mixes it toward its burnt colour by the layer's alpha; where it is clear, the
// layer shows as it is.
vec4 burnt(vec4 base, vec4 layer, vec3 burntColor) {
    return vec4(base.rgb * (1.0 - layer.a) + burntColor * layer.a * base.a + layer.rgb * (1.0 - base.a),
                layer.a + base.a * (1.0 - layer.a));
}

vec4 blend(vec4 base, vec4 layer) {
    // What each picture shows where the other one is transparent.
    vec4 uncovered = layer * (1.0 - base.a) + base * (1.0 - layer.a);
    // As much as either covers: 1 where either is opaque, and the layer's own alpha over nothing.
    float covered = layer.a + base.a * (1.0 - layer.a);
    vec3 straight = layer.rgb / max(layer.a, 0.0001);
    vec3 straightBase = base.rgb / max(base.a, 0.0001);
    if (blendType == 1) return vec4(layer.rgb + base.rgb * (1.0 - layer.a), covered);
    if (blendType == 3) return vec4(min(layer.rgb * base.a, base.rgb * layer.a) + uncovered.rgb, covered);
    if (blendType == 4) return 1.0 - (1.0 - layer) * (1.0 - base);
    if (blendType == 5) return vec4(multiplyOrScreen(base, layer, base) + uncovered.rgb, covered);
    if (blendType == 6) return layer * base + uncovered;
    if (blendType == 7) return max(base, layer);
    if (blendType == 8) return vec4(multiplyOrScreen(base, layer, layer) + uncovered.rgb, covered);
    if (blendType == 9) return softLight(base, layer) + uncovered;
    if (blendType == 10) return burnt(base, layer, linearBurn(straightBase, straight));
    if (blendType == 11) return burnt(base, layer, colorBurn(straightBase, straight));
    if (blendType == 12) return vec4(colorDodge(base, layer) + uncovered.rgb, covered);
    return base;
}

void main() { gl_FragColor = blend(texture2D(texture1, textureCoordinate), texture2D(texture2, textureCoordinate)); }
