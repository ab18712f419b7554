#version 300 es
// Lets a GLSL ES 1.00 fragment text compile as 3.00, which 3D textures need.
precision highp float;
#define varying in
#define texture2D texture
#define gl_FragColor fragmentColor
out vec4 fragmentColor;
