// Pixelates the whole picture in triangles (type 1), hexagons (type 2) or squares.
#ifndef type
uniform int type;
#endif
uniform sampler2D inputImageTexture;
uniform int strip;
uniform vec4 u_color;
uniform vec2 pixel;
uniform vec2 resolution;
varying vec2 textureCoordinate;

const float kTriangleRows = 20.0;

vec2 triangleSample(vec2 uv) {
    vec2 cell = vec2(resolution.y / resolution.x, 1.0) / kTriangleRows;
    vec2 at = uv / cell;
    float rise = mod(floor(at.y), 2.0) < 1.0 ? fract(at.y) : 1.0 - fract(at.y);
    // The back triangle stands in the middle of its cell; a front one straddles the border between two cells.
    bool back = abs(fract(at.x) - 0.5) * 2.0 < rise;
    return back ? floor(at) * cell + 0.01 : vec2(floor(at.x + 0.5) - 0.5, floor(at.y)) * cell;
}

// The hexagon centres are two rectangular lattices, half a period apart.
vec2 hexagonSample(vec2 uv) {
    const vec2 period = vec2(1.732050808, 1.0);
    vec2 scale = vec2(resolution.x / resolution.y, 1.0) * max(floor(pixel.x), 1.0);
    vec2 at = uv * scale;
    vec2 first = floor(at / period + 0.5) * period;
    vec2 second = (floor(at / period) + 0.5) * period;
    return (distance(at, first) < distance(at, second) ? first : second) / scale;
}

vec4 squareColor(vec2 uv) {
    vec2 cell = max(floor(pixel), 1.0);
    vec2 at = floor(uv * resolution);
    vec2 corner = floor((at + 0.5) / cell) * cell;
    vec2 within = at - corner;
    if (strip == 1 && (within.x == within.y || within.x + within.y == cell.x)) return vec4(0.0, 0.0, 0.0, 1.0);
    return texture2D(inputImageTexture, corner / resolution);
}

void main() {
    vec4 color = type == 1   ? texture2D(inputImageTexture, triangleSample(textureCoordinate))
                 : type == 2 ? texture2D(inputImageTexture, hexagonSample(textureCoordinate))
                             : squareColor(textureCoordinate);
    gl_FragColor = color * u_color;
}
