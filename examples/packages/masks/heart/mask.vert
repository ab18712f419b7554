uniform mat4 matViewProjection;
uniform vec2 center;
uniform float degrees;
uniform float aspectRatio;
attribute vec2 vertexPosition;
attribute vec2 inputTextureCoordinate;
varying vec2 textureCoordinate;
varying vec2 local;  // from the mask's centre along its own axes, in picture heights; y points down

void main() {
    gl_Position = matViewProjection * vec4(vertexPosition, 0.0, 1.0);
    textureCoordinate = inputTextureCoordinate;
    vec2 offset = (inputTextureCoordinate - 0.5 - 0.5 * center) * vec2(aspectRatio, 1.0);
    float c = cos(radians(degrees)), s = sin(radians(degrees));
    local = mat2(c, -s, s, c) * offset;
}
