attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec4 a_texRect;
attribute vec2 a_kokOffset;
attribute vec4 a_other;

uniform mat4 u_matrix;
uniform vec2 shadowOffset;  // in the units of the positions

varying vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_glyphCoord;  // 0 to 1 across the glyph's rectangle
varying vec2 v_karaoke;     // the progress, and the glyph coordinate along which it runs

#ifdef TEXTURE_LEVEL
uniform vec2 diffTexScale;
varying vec2 v_overlayCoord;

// A glyph that takes a whole column (or row) of the overlay picks its place along the other axis.
vec2 overlayOffset() {
    vec2 offset = diffTexScale * mod(a_other.xy, 1.0 / diffTexScale);
    if (diffTexScale.y >= 0.99) return vec2(offset.x, 0.0);
    if (diffTexScale.x >= 0.99) return vec2(0.0, offset.y);
    return vec2(0.0);
}
#endif

vec2 karaoke(vec2 glyphCoord) {
    if (a_kokOffset.x != -1.0) return vec2(a_kokOffset.x, glyphCoord.x);
    if (a_kokOffset.y != -1.0) return vec2(a_kokOffset.y, glyphCoord.y);
    return vec2(0.0);
}

void main() {
    vec4 position = a_position;
#ifdef SHADOW_ENABLED
    position.xy += shadowOffset;
#endif
    gl_Position = u_matrix * position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_glyphCoord = (a_texCoord - a_texRect.xy) / a_texRect.zw;
    v_karaoke = karaoke(v_glyphCoord);
#ifdef TEXTURE_LEVEL
    v_overlayCoord = v_glyphCoord * diffTexScale + overlayOffset();
#endif
}
