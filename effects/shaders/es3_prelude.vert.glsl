#version 300 es
// Lets a GLSL ES 1.00 vertex text compile as 3.00.
#define attribute in
#define varying out
