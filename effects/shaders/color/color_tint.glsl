uniform vec3 tintRows[3];

vec3 applyTint(vec3 color, vec2 uv) {
    return vec3(dot(tintRows[0], color), dot(tintRows[1], color), dot(tintRows[2], color));
}
