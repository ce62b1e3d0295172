#version 430 core
// One glyph quad in window pixels: position in xy, texture coordinate in zw.

layout(location = 0) in vec4 vertex;

uniform mat4 projection;

out vec2 fragTexcoord;

void main() {
    fragTexcoord = vertex.zw;
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
}
