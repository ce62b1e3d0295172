#version 430 core
// Screen-filling quad in clip space.

layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texcoord;

out vec2 fragTexcoord;

void main() {
    fragTexcoord = texcoord;
    gl_Position = vec4(position, 0.0, 1.0);
}
