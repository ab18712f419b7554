// Helpers of the colour steps and of the programs that are put together from them.
precision highp float;

const vec3 kLuminanceWeights = vec3(0.2125, 0.7154, 0.0721);

float maxOf(vec3 v) { return max(v.x, max(v.y, v.z)); }
float minOf(vec3 v) { return min(v.x, min(v.y, v.z)); }

vec4 unpremultiply(vec4 color) { return vec4(min(color.rgb / max(color.a, 0.0001), 1.0), color.a); }

// What an 8-bit target gives back for a colour.
vec3 asStored(vec3 color) { return floor(color * 255.0 + 0.5) * (1.0 / 255.0); }

// A 64-level colour cube stored as 8 x 8 tiles in a 512 x 512 image; blue picks the tile.
vec3 lookUpTiles(sampler2D table, vec3 color) {
    float level = color.b * 63.0;
    vec2 tiles = vec2(floor(level), ceil(level));
    vec2 rows = floor(tiles / 8.0);
    vec2 columns = tiles - rows * 8.0;
    vec2 within = 0.5 / 512.0 + (0.125 - 1.0 / 512.0) * color.rg;
    return mix(texture2D(table, vec2(columns.x, rows.x) * 0.125 + within).rgb,
               texture2D(table, vec2(columns.y, rows.y) * 0.125 + within).rgb, fract(level));
}

// A 17-level colour cube stored as 17 tiles side by side in a 289 x 17 image; blue picks the tile.
vec3 lookUpStrip(sampler2D table, vec3 color) {
    float level = color.b * 16.0;
    vec2 within = vec2(0.5 / 289.0, 0.5 / 17.0) + vec2(1.0 / 17.0 - 1.0 / 289.0, 1.0 - 1.0 / 17.0) * color.rg;
    return mix(texture2D(table, within + vec2(floor(level) / 17.0, 0.0)).rgb,
               texture2D(table, within + vec2(ceil(level) / 17.0, 0.0)).rgb, fract(level));
}
