// Shows the picture where the script's transform puts it.
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform mat4 srcMatrix;
uniform float alpha;

void main() {
    vec2 at = (srcMatrix * vec4(textureCoordinate, 0.0, 1.0)).xy;
    vec2 inside = step(0.0, at) * step(at, vec2(1.0));
    gl_FragColor = texture2D(inputImageTexture, at) * inside.x * inside.y * alpha;
}
