#version 430 core
// The sky cube around the eye, pushed to the far plane so the scene always covers it.

layout(location = 0) in vec3 position;

uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;

out vec3 direction;

void main() {
    direction = position;
    vec4 clip = projectionMatrix * viewMatrix * vec4(position, 1.0);
    gl_Position = clip.xyww;
}
