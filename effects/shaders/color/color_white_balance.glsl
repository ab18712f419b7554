uniform vec3 whiteBalanceRows[3];

vec3 applyWhiteBalance(vec3 color, vec2 uv) {
    return vec3(dot(whiteBalanceRows[0], color), dot(whiteBalanceRows[1], color), dot(whiteBalanceRows[2], color));
}
