// Moves the features of a face. Points are in units of the picture's height; each step takes the place to sample from
// and gives the next.
precision highp float;

uniform sampler2D inputImageTexture;
uniform float aspectRatio;
uniform vec2 p_eyeLeft[6], p_eyeRight[6];  // from the inner corner, over the upper lid
uniform vec2 p_cheekLeft[4], p_cheekRight[4];
uniform vec2 p_chinLower;
uniform vec2 p_lipOuter[6];
uniform vec2 p_lipUpperLow, p_lipLowerUpp;
uniform vec2 p_nose[2];
uniform float faceWidth, chinWidth, chinHeight, eyeWidth, eyeHeight, eyeSlant, eyeDistance;
uniform float noseWidth, noseHeight, mouthWidth, lipUpper, lipLower, smile;
varying vec2 textureCoordinate;

const float kPi = 3.14159265;
const float kTiny = 1e-6;

// 1 at the centre, falling to 0 at the radius.
float nearness(vec2 point, vec2 centre, float radius) {
    return max(0.0, 1.0 - distance(point, centre) / max(radius, kTiny));
}

vec2 footOnAxis(vec2 point, vec2 centre, float radius) {
    vec2 eyes = p_eyeRight[0] - p_eyeLeft[0];
    float angle = atan(eyes.x, eyes.y) - kPi / 2.0;
    vec2 axis = vec2(sin(angle), cos(angle));
    if (abs(2.0 * radius * axis.x) < 0.001) return vec2(centre.x + radius * axis.x, point.y);
    return centre + axis * dot(point - centre, axis);
}

vec2 shapeNose(vec2 own, vec2 nose, vec2 up, vec2 foot) {
    float away = 0.5 * distance(nose, own) / max(length(up), kTiny);
    vec2 point = own + up * 0.2 * noseHeight * max(0.0, 1.0 - pow(away, 2.5));
    return point + (foot - point) * 0.2 * noseWidth * max(0.0, 1.0 - away);
}

vec2 shapeWidth(vec2 point, vec2 foot, vec2 centre, float radius) {
    float ratio = distance(foot, point) / sqrt(max(radius * radius - dot(foot - centre, foot - centre), kTiny));
    if (ratio < kTiny || ratio >= 1.0) return point;
    return foot + (point - foot) * (1.0 - pow(1.0 - ratio, 1.0 - 0.1 * faceWidth)) / ratio;
}

vec2 shapeJaw(vec2 point, vec2 cheek[4], vec2 nostril, float noseMask) {
    vec2 upper = (cheek[1] + cheek[2]) / 2.0;
    vec2 lower = (cheek[3] + cheek[2]) / 2.0;
    point += (upper - nostril) * 0.15 * chinWidth * max(0.0, nearness(point, upper, 1.3 * distance(upper, cheek[0])) - noseMask);
    return point + (lower - nostril) * 0.165 * chinWidth * max(0.0, nearness(point, lower, 1.4 * distance(lower, upper)) - noseMask);
}

float chinWeight(vec2 point, float noseMask) {
    float reach = distance((p_cheekLeft[1] + p_cheekLeft[2]) / 2.0, p_nose[0]) +
                  distance((p_cheekRight[1] + p_cheekRight[2]) / 2.0, p_nose[1]);
    return max(0.0, nearness(point, p_chinLower, 0.8 * reach) - noseMask);
}

// The distance from an edge, and whether a ray to the right crosses it.
vec2 measureEdge(vec2 point, vec2 a, vec2 b) {
    vec2 edge = b - a;
    float along = clamp(dot(point - a, edge) / max(dot(edge, edge), kTiny * kTiny), 0.0, 1.0);
    bool crosses = (a.y > point.y) != (b.y > point.y) && point.x < a.x + edge.x * (point.y - a.y) / edge.y;
    return vec2(distance(point, a + edge * along), crosses ? 1.0 : 0.0);
}

// 1 between the lips, falling to 0 a lip's thickness away.
float openingMask(vec2 point) {
    vec2 a = measureEdge(point, p_lipOuter[0], p_lipUpperLow);
    vec2 b = measureEdge(point, p_lipUpperLow, p_lipOuter[3]);
    vec2 c = measureEdge(point, p_lipOuter[3], p_lipLowerUpp);
    vec2 d = measureEdge(point, p_lipLowerUpp, p_lipOuter[0]);
    if (mod(a.y + b.y + c.y + d.y, 2.0) > 0.5) return 1.0;
    float thickness = max(distance((p_lipOuter[1] + p_lipOuter[2]) / 2.0, p_lipUpperLow), kTiny);
    return 0.5 + 0.5 * cos(kPi * min(1.0, min(min(a.x, b.x), min(c.x, d.x)) / thickness));
}

vec2 shapeMouth(vec2 point, vec2 own, vec2 up) {
    float reach = distance(p_lipOuter[0], p_lipOuter[3]) / 2.0;
    float left = nearness(point, p_lipOuter[0], reach);
    float right = nearness(point, p_lipOuter[3], reach);
    float upper = nearness(point, p_lipOuter[1], reach) + nearness(point, p_lipOuter[2], reach);
    float lowerRight = nearness(point, p_lipOuter[4], reach);
    float lower = min(lowerRight + nearness(point, p_lipOuter[5], reach), 1.0);
    point = mix(point, own, min(left + right + upper + lower, 1.0));
    point += up * 0.1 * (lipLower * lower - lipUpper * upper) * (1.0 - openingMask(point));
    vec2 widening = (p_lipOuter[0] - p_lipOuter[3]) * (0.1 * mouthWidth + 0.05 * smile);
    point += widening * (min(1.0, right + lowerRight) - min(1.0, left + lowerRight));
    return point - up * 0.35 * smile * (pow(right, 4.0) + pow(left, 4.0));
}

vec2 eyeCentre(vec2 eye[6]) {
    return (eye[0] + eye[1] + eye[2] + eye[3] + eye[4] + eye[5]) / 6.0;
}

// `before` is the point as it was before either eye.
vec2 shapeEye(vec2 point, vec2 before, vec2 own, vec2 eye[6], vec2 between, float angle) {
    vec2 centre = eyeCentre(eye);
    float width = 1.2 * distance(eye[0], eye[3]);
    if (distance(before, centre) >= 1.5 * width) return point;
    float weight = min(2.0, 2.0 * nearness(point, eye[0], width / 2.0) + nearness(point, eye[1], width / 2.0) +
                            nearness(point, eye[2], width / 1.5) + nearness(point, eye[3], width / 1.2) +
                            0.8 * nearness(point, eye[4], width / 1.5) + 0.8 * nearness(point, eye[5], width / 2.0)) / 2.0;
    point = mix(point, own, weight);
    mat2 slant = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    point = mix(point, centre + slant * (point + (between - centre) * 0.15 * eyeDistance - centre), weight);
    float inside = 1.0 - distance(point, centre) / width;
    float outward = inside < 0.0 ? 0.0 : 1.0 - pow(inside, 1.5);
    return point + (centre - point) * vec2(0.4 * eyeWidth, 0.6 * eyeHeight) * weight * outward;
}

vec2 shapeFace(vec2 own) {
    vec2 centre = (p_eyeLeft[0] + p_eyeRight[0] + p_cheekLeft[1] + p_cheekRight[1]) / 4.0;
    float radius = 1.5 * (distance(centre, p_cheekLeft[0]) + distance(centre, p_cheekRight[0])) / 2.0;
    if (distance(own, centre) > 2.0 * radius) return own;

    vec2 foot = footOnAxis(own, centre, radius);
    vec2 nose = (centre + p_nose[0] + p_nose[1]) / 3.0;
    vec2 up = centre - nose;
    vec2 point = shapeNose(own, nose, up, foot);
    if (distance(own, centre) <= radius) point = shapeWidth(point, foot, centre, radius);

    float noseMask = nearness(point, nose, distance(p_nose[0], p_nose[1]));
    point = shapeJaw(point, p_cheekLeft, p_nose[0], noseMask);
    point = shapeJaw(point, p_cheekRight, p_nose[1], noseMask);
    float chin = chinWeight(point, noseMask);
    point = shapeMouth(point, own, up) + up * 0.3 * chinHeight * chin;

    vec2 between = (eyeCentre(p_eyeLeft) + eyeCentre(p_eyeRight)) / 2.0;
    vec2 withLeftEye = shapeEye(point, point, own, p_eyeLeft, between, 0.3 * eyeSlant);
    return shapeEye(withLeftEye, point, own, p_eyeRight, between, -0.3 * eyeSlant);
}

void main() {
    vec2 scale = vec2(aspectRatio, 1.0);
    gl_FragColor = texture2D(inputImageTexture, shapeFace(textureCoordinate * scale) / scale);
}
