uniform sampler2D highlightTable;
uniform float highlightMix;

vec3 applyHighlight(vec3 color, vec2 uv) { return mix(color, lookUpStrip(highlightTable, color), highlightMix); }
