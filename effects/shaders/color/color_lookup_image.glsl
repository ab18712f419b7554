uniform sampler2D lookupImage;
uniform float lookupImageMix;

vec3 applyLookupImage(vec3 color, vec2 uv) { return mix(color, lookUpTiles(lookupImage, color), lookupImageMix); }
