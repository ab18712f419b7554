// Slims a face and enlarges its eyes. All points are texture coordinates.
precision highp float;

uniform sampler2D inputImageTexture;
uniform vec2 location0, location2;    // the sides of the face
uniform vec2 location1;               // the chin
uniform vec2 location3;               // the tip of the nose
uniform vec2 location4, location5;    // the eyes
uniform vec2 location6, location7;    // the edges of the face
uniform vec2 location8, location9;    // the sides of the chin
uniform vec2 location10, location11;  // the lower sides of the chin
uniform float thinface, bigeye;
varying vec2 textureCoordinate;

const vec2 kFaceScale = vec2(0.72, 1.28);
const vec2 kEyeScale = vec2(0.5625, 1.0);

vec2 enlargeEye(vec2 point, vec2 eye, float radius) {
    float away = distance(point * kEyeScale, eye * kEyeScale);
    return away < radius ? eye + (point - eye) * pow(away / radius, 0.16) : point;
}

// Makes `origin` appear at `kept` of its distance from `centre`, and takes its surroundings along.
vec2 pull(vec2 point, vec2 origin, vec2 centre, float kept, float radius) {
    vec2 move = (centre - origin) * (1.0 - kept);
    move *= min(1.0, radius / max(length(move), 1e-6));
    return point - move * clamp(1.0 - distance(point, origin) / radius, 0.0, 1.0);
}

vec2 slim(vec2 point, float width) {
    vec2 nose = location3;
    vec2 chinCentre = mix(nose, location1, 0.7);
    point = pull(point, location0, nose, 0.96, width);
    point = pull(point, location2, nose, 0.96, width);
    point = pull(point, location1, nose, 0.95, 1.5 * width);
    point = pull(point, location8, chinCentre, 0.97, 1.2 * width);
    point = pull(point, location9, chinCentre, 0.97, 1.2 * width);
    point = pull(point, location10, chinCentre, 0.89, width);
    return pull(point, location11, chinCentre, 0.89, width);
}

void main() {
    vec2 own = textureCoordinate;
    float width = max(distance(location4 * kFaceScale, location5 * kFaceScale), 1e-6);
    float eyeRadius = 0.25 * distance(location6 * kFaceScale, location7 * kFaceScale);
    vec2 enlarged = enlargeEye(enlargeEye(own, location4, eyeRadius), location5, eyeRadius);
    vec2 offset = (slim(own, width) - own) * thinface + (enlarged - own) * bigeye;
    bool hasFace = location3.x > 0.03 && location3.y > 0.03;
    gl_FragColor = texture2D(inputImageTexture, hasFace ? own + offset : own);
}
