uniform vec2 pointLB, pointLT, pointRT, pointRB;

float sideOfEdge(vec2 from, vec2 to, vec2 point) {
    vec2 edge = (to - from) * 100.0, offset = (point - from) * 100.0;
    return edge.x * offset.y - edge.y * offset.x;
}

// True for either winding of the four corners.
bool insideQuad(vec2 point) {
    vec4 sides = vec4(sideOfEdge(pointLB, pointLT, point), sideOfEdge(pointLT, pointRT, point),
                      sideOfEdge(pointRT, pointRB, point), sideOfEdge(pointRB, pointLB, point));
    return all(greaterThan(sides, vec4(0.0))) || all(lessThan(sides, vec4(0.0)));
}
