// Fills a rectangle from the four border pixels on each pixel's row and column; the nearer border counts more.
uniform sampler2D inputImageTexture;
uniform vec2 WatermarkXY1, WatermarkXY2;
varying vec2 textureCoordinate;

void main() {
    vec2 uv = textureCoordinate;
    vec2 low = min(WatermarkXY1, WatermarkXY2), high = max(WatermarkXY1, WatermarkXY2);
    vec2 before = uv - low, after = high - uv;
    if (min(min(before.x, before.y), min(after.x, after.y)) <= 0.0) {
        gl_FragColor = texture2D(inputImageTexture, uv);
        return;
    }
    vec4 weights = vec4(vec2(after.x, before.x) * before.y * after.y, vec2(after.y, before.y) * before.x * after.x);
    vec4 sum = texture2D(inputImageTexture, vec2(low.x, uv.y)) * weights.x +
               texture2D(inputImageTexture, vec2(high.x, uv.y)) * weights.y +
               texture2D(inputImageTexture, vec2(uv.x, low.y)) * weights.z +
               texture2D(inputImageTexture, vec2(uv.x, high.y)) * weights.w;
    gl_FragColor = sum / dot(weights, vec4(1.0));
}
