#version 430 core
// Physics view: the line's own colour, unlit.

in vec3 lineColor;

out vec4 fragColor;

void main() {
    fragColor = vec4(lineColor, 1.0);
}
