#version 430 core
// Physics view: one end of a coloured line, in world space.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;

uniform mat4 viewProjection;

out vec3 lineColor;

void main() {
    lineColor = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
