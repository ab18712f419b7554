// Tabulates a curve of cubic Bezier segments along x. Point 3i is on the curve; 3i + 1 and 3i + 2 are the handles of
// the segment that ends at point 3i + 3.
const int kMaxPoints = 75;
const float kTolerance = 0.00005;

uniform vec2 controlPointsR[kMaxPoints];
uniform int pointsNumsR;  // points on the curve
varying vec2 textureCoordinate;

vec2 bezier(vec2 a, vec2 b, vec2 c, vec2 d, float t) {
    float s = 1.0 - t;
    return s * s * s * a + 3.0 * s * s * t * b + 3.0 * s * t * t * c + t * t * t * d;
}

float segmentAt(vec2 a, vec2 b, vec2 c, vec2 d, float x) {
    if (abs(x - a.x) < kTolerance) return a.y;
    if (abs(x - d.x) < kTolerance) return d.y;
    float low = 0.0, high = 1.0;
    vec2 point = a;
    for (int i = 0; i < 20; ++i) {
        float t = 0.5 * (low + high);
        point = bezier(a, b, c, d, t);
        if (abs(point.x - x) < kTolerance) break;
        if (point.x < x) low = t; else high = t;
    }
    return point.y;
}

// The line through an end of the curve and its handle; level when the handle gives no direction.
float extended(vec2 end, vec2 handle, float x) {
    float run = handle.x - end.x;
    return abs(run) < kTolerance ? end.y : end.y + (x - end.x) * (handle.y - end.y) / run;
}

float curveAt(float x) {
    if (x < controlPointsR[0].x) return extended(controlPointsR[0], controlPointsR[1], x);
    vec2 end = controlPointsR[0], handle = controlPointsR[1];
    for (int i = 3; i < kMaxPoints; i += 3) {
        if (i >= 3 * pointsNumsR) break;
        end = controlPointsR[i];
        handle = controlPointsR[i - 1];
        if (end.x > x) return segmentAt(controlPointsR[i - 3], controlPointsR[i - 2], handle, end, x);
    }
    return extended(end, handle, x);
}

void main() {
    float value = curveAt(textureCoordinate.x);
    float fraction = fract(abs(value)) * 255.0;
    gl_FragColor = vec4(floor(abs(value)) / 255.0, floor(fraction) / 255.0, fract(fraction), value < 0.0 ? 1.0 : 0.0);
}
